/*
 * Builds the anonymous guest's card once, in the constructor, out of ready inputs. The texts form
 * a centred column and the optional QR code stands beside it on a white plate. The invitation is
 * split into digit and other runs, joined again as coloured HTML and given to a label that picks
 * its own font size on each resize. That label asks the card for the free height through a
 * callback, because the height is known only after layout.
 */
#include "views/widgets/guest/widget_anonym.h"

#include "core/services/style_switch.h"
#include "core/ui/display_scale.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/guest/guest_card.h"
#include "views/widgets/guest/widget_barcode.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtMath>

#include <functional>

namespace gs {

namespace {

constexpr double kCardHeight = 208;
constexpr double kQrSize = 168;
// Around the texts and the code; with the code's 168 it fills the card's 208 on the canvas.
constexpr double kCardPadding = 20;
constexpr double kQuietZone = 12;
// The invitation shrinks no further: below this a guest no longer reads it.
constexpr int kSmallestInvitation = 10;

QLabel* label(const QString& text, const TextStyle& style, QWidget* parent) {
  auto* result = new QLabel(parent);
  result->setText(text);
  result->setFont(style.toFont());
  result->setAlignment(Qt::AlignCenter);
  result->setWordWrap(true);
  return result;
}

QString htmlColor(const QColor& color) { return color.name(QColor::HexArgb); }

// The invitation in its design size when it fits the card, else shrunk step by step until it
// does: a long text from the POS is never cut off at the card's edge.
class FittingLabel : public QLabel {
 public:
  // `room` gives the height the text may take, once the card is laid out.
  FittingLabel(const QString& html, const QFont& font, std::function<int()> room, QWidget* parent)
      : QLabel(parent), designFont_(font), room_(std::move(room)) {
    setTextFormat(Qt::RichText);
    setText(html);
    setFont(font);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
  }

 protected:
  // Changing the font can trigger another layout pass and so another resize. Setting it only when
  // it differs lets this settle.
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    const QFont fitted = fittedFont(width(), room_());
    if (fitted != font()) setFont(fitted);
  }

 private:
  // Measures on a separate document, so trying out sizes neither changes the label nor triggers a
  // layout.
  int heightAt(const QFont& font, int width) const {
    QTextDocument document;
    document.setDefaultFont(font);
    document.setHtml(text());
    document.setTextWidth(width);
    return qCeil(document.size().height());
  }

  QFont fittedFont(int width, int room) const {
    // The search starts from the design font, not the current one, so a text that was shrunk can
    // grow again when more room appears.
    QFont font = designFont_;
    const int full = designFont_.pixelSize();
    // A font set in points reports a pixel size of -1 and cannot be stepped in pixels, so it is
    // kept as it is.
    if (full <= 0 || width <= 0) return font;
    // A design font already below the limit is not enlarged: with a size of 8 the smallest is 8,
    // and the loop does not run.
    const int smallest = std::min(full, kSmallestInvitation);
    for (int size = full; size > smallest; --size) {
      font.setPixelSize(size);
      if (heightAt(font, width) <= room) return font;
    }
    // Used without measuring once all larger sizes have failed. From 40 the loop tries 40 down to
    // 11, and then 10 is taken even if the text is still too high.
    font.setPixelSize(smallest);
    return font;
  }

  QFont designFont_;
  std::function<int()> room_;
};

// The code is black; on a white plate with a quiet zone of its own it stays readable on a
// card of any colour.
QWidget* qrPlate(const QString& data, QWidget* card) {
  auto* plate = new QWidget(card);
  plate->setObjectName(QStringLiteral("anonymQrPlate"));
  plate->setAutoFillBackground(true);
  QPalette palette = plate->palette();
  palette.setColor(QPalette::Window, Qt::white);
  plate->setPalette(palette);
  auto* box = new QHBoxLayout(plate);
  const int quiet = qRound(f(kQuietZone));
  box->setContentsMargins(quiet, quiet, quiet, quiet);
  auto* code = new WidgetBarcode(data, QStringLiteral("qr"), f(kQrSize), plate);
  code->setObjectName(QStringLiteral("anonymQr"));
  box->addWidget(code);
  return plate;
}

}  // namespace

WidgetAnonym::WidgetAnonym(const GuestCardInputs& inputs, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("WidgetAnonym"));
  // The layout must exist before build(), which adds the card through layout().
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  if (!inputs.hasContext) return;
  build(toUpperCaseIfDefault(inputs.anonymousGreetingText),
        toUpperCaseIfDefault(inputs.anonymousLoyaltyText), inputs.anonymousQrData);
}

// "Get 10% off 2" gives "Get ", "10", "% off " and "2", with the two numbers marked as digits. No
// run is empty, and joined together they give the text back unchanged; an empty text gives an
// empty list.
QList<WidgetAnonym::Run> WidgetAnonym::invitationRuns(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("\\d+"));
  QList<Run> runs;
  qsizetype position = 0;
  for (auto it = digits.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    if (match.capturedStart() > position) {
      runs.append({text.mid(position, match.capturedStart() - position), false});
    }
    runs.append({match.captured(), true});
    position = match.capturedEnd();
  }
  // Picks up what follows the last number, or the whole text when it holds no digits.
  if (position < text.size()) runs.append({text.mid(position), false});
  return runs;
}

void WidgetAnonym::build(const QString& greeting, const QString& invitation,
                         const QString& qrData) {
  // A QR code alone does not bring up the card: at least one of the two texts is needed.
  if (greeting.isEmpty() && invitation.isEmpty()) return;
  shown_ = true;
  auto* card = new GuestCard(h(kCardHeight), this);
  layout()->addWidget(card);
  auto* row = new QHBoxLayout(card);
  const int padding = qRound(w(kCardPadding));
  // The vertical padding sits on the text column instead of the row. The plate is 168 + 2 * 12 =
  // 192 high before scaling, which fits the card's 208 but not the 168 that padding above and
  // below would leave.
  row->setContentsMargins(padding, 0, padding, 0);
  row->setSpacing(padding);
  auto* column = new QVBoxLayout();
  column->setContentsMargins(0, padding, 0, padding);
  column->addStretch();
  const QColor plain = cardTextColor();
  const TextStyle medium =
      textSwitch([](const DesignConfigBasic& s) { return s.styleMedium20(); },
                 [](const DesignConfigClassic& s) { return s.styleMedium20(); },
                 [](const DesignConfigModern& s) { return s.styleMedium20(); });
  QLabel* greetingLabel = label(greeting, medium, card);
  greetingLabel->setObjectName(QStringLiteral("anonymGreeting"));
  greetingLabel->setStyleSheet(QStringLiteral("color: %1").arg(htmlColor(plain)));
  column->addWidget(greetingLabel);
  if (!invitation.isEmpty()) {
    const TextStyle name = textSwitch([](const DesignConfigBasic& s) { return s.styleName40(); },
                                      [](const DesignConfigClassic& s) { return s.styleName50(); },
                                      [](const DesignConfigModern& s) { return s.styleName42(); });
    const QColor accent = styleColor("general", "general", "general");
    QString html;
    for (const Run& run : invitationRuns(invitation)) {
      // The label reads rich text, so a "<" from the POS must be escaped or it would be taken for
      // markup. Both values go into a single arg() call, which keeps a "%1" inside the text from
      // being replaced in a second pass.
      html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                  .arg(htmlColor(run.digits ? accent : plain), run.text.toHtmlEscaped());
    }
    const auto room = [card, greetingLabel, column, padding] {
      // With a card of 208, padding of 20, a greeting 24 high and spacing of 6, the invitation may
      // take 208 - 40 - 24 - 6 = 138.
      return card->height() - 2 * padding - greetingLabel->height() - column->spacing();
    };
    auto* invitationLabel = new FittingLabel(html, name.toFont(), room, card);
    invitationLabel->setObjectName(QStringLiteral("anonymInvitation"));
    column->addWidget(invitationLabel);
  }
  column->addStretch();
  // The stretch gives the texts all the width that the QR plate does not need.
  row->addLayout(column, 1);
  if (!qrData.isEmpty()) row->addWidget(qrPlate(qrData, card), 0, Qt::AlignVCenter);
}

}  // namespace gs
