/*
 * Asks for the settings PIN and closes with kDialogAccepted when it matches the one from
 * ServiceTerminals. The digits live in a real but fully transparent line edit, which receives keys
 * and the on-screen keyboard, while the dots and lines above it are drawn from its text. A change
 * runs through onTextChanged, which masks the text and then calls refresh; accept compares the
 * result and either closes the window or shows an error. Taps on the code area and a return to the
 * application go through refocus, which brings the keyboard back.
 */
#include "views/service/dialog_settings_pin.h"

#include "app/services/service_terminals.h"
#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "support/app/uncaught_errors.h"
#include "support/registry/registry.h"
#include "views/service/dialog_result.h"
#include "views/service/dialog_style.h"
#include "views/service/route_names.h"
#include "views/service/widget_general_dialog.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_button.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace gs {

namespace {

using namespace std::chrono_literals;

// Logical pixels: this dialog does not follow the display scale.
constexpr int kPinMinWidth = 350;
constexpr int kPinPadding = 30;
constexpr int kPinTitlePadding = 32;
// Matches four cells and three gaps: 4 * 30 + 3 * 10 = 150. A change to the cell or gap width has
// to be carried over here.
constexpr int kCodeWidth = 150;
constexpr int kCellWidth = 30;
constexpr int kCellGap = 10;
constexpr int kInputTop = 120;
constexpr int kPinButtonHeight = 60;
constexpr milliseconds kTapRefocus = 1ms;
constexpr milliseconds kResumeRefocus = 10ms;
const QString kCodeDot = QStringLiteral("•");

// Empty leaves the switch and takes the final return, which also gives the function a result on
// every path.
QColor lineColor(DialogSettingsPin::Cell cell) {
  switch (cell) {
    case DialogSettingsPin::Cell::Filled:
      return isModern() ? alertTitleColor() : styleColor("basic_3", "basic_2", "basic_3");
    case DialogSettingsPin::Cell::Current:
      return styleColor("secondary", "secondary", "secondary");
    case DialogSettingsPin::Cell::Empty:
      break;
  }
  return styleColor("basic_2", "dark_1", "basic_2");
}

void paintFill(QWidget* widget, const QColor& color) {
  // A plain QWidget does not paint its palette's Window colour unless this is on.
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
}

// The styles' sizes are meant for the scaled screen, this dialog's cells are not scaled: a text
// shrinks until it fits its room.
TextStyle shrunkToWidth(TextStyle style, const QString& text, int width) {
  // Goes down one size at a time. If a text is 170 wide at 12, 160 at 11 and 148 at 10, a room of
  // 150 gives 10. A style without a size comes back unchanged, and so does one for an empty text,
  // which has no width. Shrinking stops at size 1 even if the text is still too wide.
  while (style.size && *style.size > 1 &&
         QFontMetrics(style.toFont()).horizontalAdvance(text) > width) {
    style = style.withSize(*style.size - 1);
  }
  return style;
}

TextStyle dotStyle() {
  return shrunkToWidth(styleText("basic", "basic", "name"), kCodeDot, kCellWidth);
}

// The style is worked out anew for each text, since a longer message may need a smaller font.
void showError(QLabel* label, const QString& text) {
  styleLabel(label, shrunkToWidth(styleText("small", "small", "small_2"), text, kCodeWidth),
             errorTextColor());
  label->setText(text);
}

// Shared by the dots and the lines: equal margins and gaps, with cells of equal width, keep line i
// under dot i.
QHBoxLayout* cellRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kCellGap);
  return row;
}

}  // namespace

DialogSettingsPin::DialogSettingsPin(QWidget* parent)
    : QWidget(parent), input_(new QLineEdit(this)) {
  setObjectName(QStringLiteral("DialogSettingsPin"));
  // Transparent rather than hidden, because a hidden widget cannot hold the keyboard focus.
  auto* opacity = new QGraphicsOpacityEffect(input_);
  opacity->setOpacity(0);
  input_->setGraphicsEffect(opacity);
  input_->setObjectName(QStringLiteral("pinInput"));
  input_->setFixedWidth(kCodeWidth);
  input_->setInputMethodHints(Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText |
                              Qt::ImhSensitiveData);
  input_->setContextMenuPolicy(Qt::NoContextMenu);
  input_->setDragEnabled(false);
  connect(input_, &QLineEdit::textChanged, this, &DialogSettingsPin::onTextChanged);
  connect(input_, &QLineEdit::returnPressed, this, [this] { runDetached(accept_->tap()); });
  setFocusProxy(input_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(buildPanel());
  input_->lower();  // under the panel: taps reach the code area, keys reach the field
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          &DialogSettingsPin::onApplicationStateChanged);
  // Needs the labels and lines from buildPanel, so it runs after it.
  refresh();
}

// Test the result with isDialogAccepted, not toBool: a tap beside the window gives the boolean
// true, which toBool cannot tell from the accepted string. A refused route gives an empty
// QVariant, which is not an acceptance either.
QCoro::Task<QVariant> DialogSettingsPin::show() {
  if (!WidgetGeneralDialog::canOpen(RouteNames::settingsPin)) co_return QVariant();
  auto opening = WidgetGeneralDialog::open(new DialogSettingsPin, RouteNames::settingsPin, true);
  co_return co_await std::move(opening);
}

// Keeps the first kDigits ASCII digits, so "1a 2" becomes "12". Digits of other scripts are
// dropped, which QChar::isDigit would let through. Masking a masked text changes nothing, and
// onTextChanged relies on that to stop.
QString DialogSettingsPin::masked(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    if (digits.size() == kDigits) break;
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

QWidget* DialogSettingsPin::buildPanel() {
  panel_ = new QWidget(this);
  panel_->setMinimumWidth(kPinMinWidth);
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(kPinPadding, kPinPadding, kPinPadding, kPinPadding);
  column->setSpacing(0);

  auto* title = alertTitleLabel(toUpperCaseIfDefault(AppTranslates::settingsPinTitle),
                                QStringLiteral("title"));
  title->setContentsMargins(kPinTitlePadding, 0, kPinTitlePadding, 0);
  styleAlertTitle(title);
  column->addWidget(title);
  column->addSpacing(20);
  column->addWidget(buildCodeArea(), 0, Qt::AlignHCenter);
  column->addSpacing(40);

  // The button's callback is a coroutine while accept() is a plain function; the co_return makes
  // the lambda one.
  accept_ = new WidgetAppButton(toString(AppTranslates::settingsPinAction), kPinButtonHeight,
                                [this]() -> QCoro::Task<> {
                                  accept();
                                  co_return;
                                });
  accept_->setObjectName(QStringLiteral("accept"));
  column->addWidget(accept_);
  return panel_;
}

QWidget* DialogSettingsPin::buildCodeArea() {
  codeArea_ = new QWidget;
  codeArea_->setObjectName(QStringLiteral("codeArea"));
  codeArea_->setFixedWidth(kCodeWidth);
  // Releases over the dots and lines arrive here too, since those children ignore them and Qt
  // passes them on to the parent.
  codeArea_->installEventFilter(this);
  auto* column = new QVBoxLayout(codeArea_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  error_ = new QLabel;
  error_->setObjectName(QStringLiteral("pinError"));
  error_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  column->addWidget(error_);
  column->addSpacing(10);

  auto* dots = cellRow();
  auto* lines = cellRow();
  const TextStyle style = dotStyle();
  // Modern draws on its panel in the title colour: its own text key would vanish there.
  const QColor dotColor =
      isModern() ? alertTitleColor() : styleColor("basic_3", "basic_1", "basic_3");
  for (int i = 0; i < kDigits; ++i) {
    dots_[i] = new QLabel;
    dots_[i]->setObjectName(QStringLiteral("pinDot%1").arg(i));
    dots_[i]->setAlignment(Qt::AlignCenter);
    dots_[i]->setFixedWidth(kCellWidth);
    styleLabel(dots_[i], style, dotColor);
    // The row keeps its height while no digit is typed.
    dots_[i]->setMinimumHeight(dots_[i]->fontMetrics().height());
    dots->addWidget(dots_[i]);
    lines_[i] = new QWidget;
    lines_[i]->setObjectName(QStringLiteral("pinLine%1").arg(i));
    lines_[i]->setFixedSize(kCellWidth, 1);
    lines->addWidget(lines_[i]);
  }
  column->addLayout(dots);
  column->addSpacing(20);
  column->addLayout(lines);
  return codeArea_;
}

// For "12a" the first call sets "12", which runs this method again from inside setText; that inner
// call finds the text clean and refreshes, so the outer one just returns.
void DialogSettingsPin::onTextChanged(const QString& text) {
  const QString digits = masked(text);
  if (digits != text) {
    input_->setText(digits);  // comes back here once with the masked text
    return;
  }
  input_->setCursorPosition(int(digits.size()));
  // The error goes away with the first change after a wrong PIN.
  errorText_.reset();
  refresh();
}

// With two digits typed, cells 0 and 1 are Filled, 2 is Current and those after it are Empty. With
// kDigits typed there is no Current cell.
DialogSettingsPin::Cell DialogSettingsPin::cell(int index) const {
  const int typed = int(input_->text().size());
  if (index < typed) return Cell::Filled;
  return index == typed ? Cell::Current : Cell::Empty;
}

void DialogSettingsPin::refresh() {
  showError(error_, errorText_.value_or(QString()));
  for (int i = 0; i < kDigits; ++i) {
    dots_[i]->setText(cell(i) == Cell::Filled ? kCodeDot : QString());
    paintFill(lines_[i], lineColor(cell(i)));
  }
}

void DialogSettingsPin::accept() {
  input_->clearFocus();
  const QString entered = input_->text();
  // The length is checked first, so a partial or empty entry is turned down without asking the
  // service, even if the PIN there were empty.
  if (entered.size() == kDigits && entered == locate<ServiceTerminals>()->getSettingsPin()) {
    if (auto* host = WidgetGeneralDialog::of(this)) host->closeWith(kDialogAccepted);
    return;
  }
  // The digits stay in the field; refresh shows the error above them.
  errorText_ = toString(AppTranslates::settingsPinErrorCode);
  refresh();
  input_->setFocus();  // a keyboard can correct the digits at once
}

bool DialogSettingsPin::eventFilter(QObject* watched, QEvent* event) {
  // With the keyboard already up, a tap changes nothing. The event is passed on in either case.
  if (watched == codeArea_ && event->type() == QEvent::MouseButtonRelease &&
      !QGuiApplication::inputMethod()->isVisible()) {
    refocus(kTapRefocus);
  }
  return QWidget::eventFilter(watched, event);
}

void DialogSettingsPin::resizeEvent(QResizeEvent*) {
  // The field is in no layout, so it is centred by hand, under the centred code area: a width of
  // 350 gives (350 - 150) / 2 = 100. The top is fixed and has to be adjusted if the rows above the
  // code change height.
  input_->move((width() - input_->width()) / 2, kInputTop);
}

void DialogSettingsPin::refocus(milliseconds after) {
  // Qt does nothing when a focused widget is focused again, so the focus is dropped first and set
  // from a timer, once the event loop has run.
  input_->clearFocus();
  refocus_ = scheduler().singleShot(after, [this] {
    input_->setFocus();
    QGuiApplication::inputMethod()->show();
  });
}

// The early return leaves lastLifecycleState_ at inactive. Inactive, active therefore does
// nothing, while inactive, suspended, active stores suspended in between and refocuses at the end.
void DialogSettingsPin::onApplicationStateChanged(Qt::ApplicationState state) {
  // Coming back from a passing interruption (inactive straight to active) changes nothing.
  if (lastLifecycleState_ == Qt::ApplicationInactive && state == Qt::ApplicationActive) return;
  lastLifecycleState_ = state;
  if (state == Qt::ApplicationActive && isVisible()) refocus(kResumeRefocus);
}

}  // namespace gs
