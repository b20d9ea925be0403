/*
 * Builds a scrollable developer screen whose controls start from the current state of the services
 * and write back to them when used. Changes that affect what is shown replace the whole content
 * through rebuild(), instead of updating single widgets. The typed address and key live in the
 * screen itself, so they survive such a replacement. Loading a configuration is a coroutine that
 * can outlast the screen, so it works on copies and checks that the screen still exists before
 * touching it.
 */
#include "views/debug/screen_debug.h"

#include "app/services/service_auth.h"
#include "core/services/event_design_update.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_debug.h"
#include "core/services/service_drovik_design.h"
#include "core/services/style_switch.h"
#include "core/tools/tools_assets.h"
#include "support/app/uncaught_errors.h"
#include "support/errors.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/widget_debug_figma.h"
#include "support/logger/log.h"
#include "support/logger/screen_logs.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>
#include <limits>
#include <optional>

namespace gs {

namespace {

const QString kFieldStyle = QStringLiteral(
    "color: white; background: #202020; border: 1px solid #707070; padding: 6px; font-size: 16px;");

// Like the other helpers here, it returns a widget without a parent; the layout it is added to
// takes it over.
QLabel* text(const QString& value, int pixelSize = 16) {
  auto* label = new QLabel(value);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: white; font-size: %1px;").arg(pixelSize));
  return label;
}

// `name` becomes the object name, by which the button can be looked up among its parent's
// children.
QPushButton* button(const QString& caption, const QString& background, const QString& name) {
  auto* push = new QPushButton(caption);
  push->setObjectName(name);
  push->setStyleSheet(QStringLiteral("color: white; background: %1; border: 1px solid #909090; "
                                     "border-radius: 16px; padding: 8px 18px; font-size: 16px;")
                          .arg(background));
  return push;
}

QCheckBox* switchBox(const QString& caption, bool on, const QString& name) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  // Set before the caller connects to toggled, so the initial state does not run the handler.
  box->setChecked(on);
  box->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
  return box;
}

QLineEdit* field(const QString& placeholder, const QString& value, const QString& name) {
  // The initial text is likewise in place before textChanged is connected, so filling the field
  // writes nothing back.
  auto* edit = new QLineEdit(value);
  edit->setObjectName(name);
  edit->setPlaceholderText(placeholder);
  edit->setStyleSheet(kFieldStyle);
  return edit;
}

QWidget* divider() {
  auto* line = new QWidget;
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background: white;"));
  return line;
}

// A white heading, a divider, the content on a lighter band, another divider.
QWidget* section(const QString& title, QWidget* content) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("section:") + title);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 12, 0, 0);
  column->setSpacing(6);
  column->addWidget(text(title, 18));
  column->addWidget(divider());
  // Replaces any object name the content had; the selector below needs this one. It limits the
  // background to the band itself, so the widgets inside do not inherit it.
  content->setObjectName(QStringLiteral("band"));
  // Lets a plain QWidget paint the background from its style sheet.
  content->setAttribute(Qt::WA_StyledBackground);
  content->setStyleSheet(QStringLiteral("#band { background: #3c3c3c; }"));
  column->addWidget(content);
  column->addWidget(divider());
  return box;
}

QVBoxLayout* bandColumn(QWidget* band) {
  auto* column = new QVBoxLayout(band);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);
  return column;
}

// A row of pills; the current one is filled red.
template <class Value>
QWidget* pills(const std::vector<std::pair<QString, Value>>& choices, const Value& current,
               const std::function<void(const Value&)>& choose) {
  // `choose` runs on every click, also on the pill that is already red.
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // Not a structured binding: clang 14, which builds the fuzzers, cannot capture one.
  for (const auto& choice : choices) {
    const QString& caption = choice.first;
    auto* pill =
        button(caption, choice.second == current ? "#d32f2f" : "transparent", "pill:" + caption);
    // The value is copied into the slot because `choices` may be a temporary that is gone by the
    // time of the click. With the row as context, the connection ends when the row is destroyed.
    QObject::connect(pill, &QPushButton::clicked, row,
                     [choose, value = choice.second] { choose(value); });
    layout->addWidget(pill);
  }
  layout->addStretch(1);
  return row;
}

// Posted after the services have taken the new values, so that a listener reading them gets the
// current state.
void notifyDesignChanged() { locate<ToolsEventBus>()->post(EventDesignUpdate{}); }

// Uses nothing of the screen that started it, and ends when the pushed log screen's task does.
QCoro::Task<> openLogs() {
  auto navigator = locate<ToolsNavigator>();
  auto shown = navigator->pushCupertino(navigator->host(), new ScreenLogs(ScreenDebug::kLogChips));
  co_await std::move(shown);
}

// Decides whether the way back to the built-in configuration is offered at all.
bool builtInConfigReadable() {
  return QFile::exists(ToolsAssets::filePath(ServiceDrovikBuildConfig::kBuildConfigAsset));
}

}  // namespace

// The scroll area starts without a parent and gets one when it is added to the column below.
ScreenDebug::ScreenDebug(QWidget* parent) : QWidget(parent), scroll_(new QScrollArea) {
  setObjectName(QStringLiteral("ScreenDebug"));
  // Without a focus policy a plain widget does not take keyboard focus by click or Tab, and
  // keyPressEvent() relies on focus.
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0x2a, 0x2a, 0x2a));
  setPalette(colours);
  auto storage = locate<ToolsStorage>();
  // Read before rebuild(), which puts both values into the fields.
  url_ = storage->getString(ServiceDrovikBuildConfig::keyDebugUrl);
  secret_ = storage->getString(ServiceDrovikBuildConfig::keyDebugSecret);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  // The viewport and the content stay unfilled, so the dark window colour set above shows through.
  scroll_->viewport()->setAutoFillBackground(false);
  column->addWidget(scroll_);
  rebuild();
}

// takeWidget() gives up ownership, so the old content has to be deleted here, while the new one
// belongs to the scroll area. On the first call, from the constructor, there is no old content.
void ScreenDebug::rebuild() {
  // Replaced on the next turn: the old content may be in the middle of its own signal.
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  scroll_->setWidget(buildContent());
}

// Changes only what the screen holds; the values reach the storage when loadConfig() succeeds. The
// rebuild is what makes them appear in the fields.
void ScreenDebug::setTyped(const QString& url, const QString& secret) {
  url_ = url;
  secret_ = secret;
  rebuild();
}

// Each section reads its services while it is being built, so the order here affects only the
// layout.
QWidget* ScreenDebug::buildContent() {
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->addWidget(buildTopButtons());
  column->addWidget(section(QStringLiteral("Конфиг"), buildConfigSection()));
  column->addWidget(section(QStringLiteral("Figma"), buildFigmaSection()));
  column->addWidget(section(QStringLiteral("Замедление запросов"), buildSlowdownSection()));
  column->addWidget(section(QStringLiteral("Разное"), buildMiscSection()));
  column->addStretch(1);
  return content;
}

QWidget* ScreenDebug::buildTopButtons() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  auto* backButton = button(QStringLiteral("←"), "#424242", QStringLiteral("back"));
  backButton->setFixedSize(44, 44);
  // The later declarations override the earlier ones in the same sheet; a radius of 22 on a 44
  // pixel square makes a circle.
  backButton->setStyleSheet(backButton->styleSheet() + "border-radius: 22px; padding: 0;");
  connect(backButton, &QPushButton::clicked, this, [this] { back(); });
  auto* logs = button(QStringLiteral("Логи"), "#d32f2f", QStringLiteral("logs"));
  // Runs detached and without capturing the screen, so the log viewer's task does not depend on
  // it.
  connect(logs, &QPushButton::clicked, this, [] { runDetached(openLogs()); });
  column->addWidget(backButton, 0, Qt::AlignLeft);
  column->addWidget(logs, 0, Qt::AlignLeft);
  return box;
}

QWidget* ScreenDebug::buildConfigSection() {
  auto* band = new QWidget;
  auto* column = bandColumn(band);
  auto design = locate<ServiceDrovikDesign>();
  const DesignConfig& config = design->designConfig();
  // The pills' slots are tied to their row, not to the screen, so they use this guard to check
  // that the screen still exists after the service call.
  const QPointer<ScreenDebug> self(this);
  column->addWidget(text(QStringLiteral("Current preset: ") + config.preset().value_or("null")));
  using Preset = std::optional<QString>;
  // "Default" stands for no override. The red pill follows the override, while the label above
  // shows the preset in the configuration: with no override and a configured "classic", the label
  // says classic and "Default" is red.
  column->addWidget(pills<Preset>(
      {{"Default", std::nullopt}, {"basic", "basic"}, {"classic", "classic"}, {"modern", "modern"}},
      design->presetOverride(), [self](const Preset& preset) {
        locate<ServiceDrovikDesign>()->setDesignConfigType(preset);
        if (self) self->rebuild();
      }));
  const auto theme = config.colorTheme();
  column->addWidget(text(QStringLiteral("Current theme: ") +
                         (theme ? colorThemeName(*theme) : QStringLiteral("null"))));
  using Theme = std::optional<ColorTheme>;
  // The same split as for presets: the label shows the configuration's theme, the red pill the
  // override.
  column->addWidget(pills<Theme>(
      {{"Default", std::nullopt}, {"light", ColorTheme::light}, {"dark", ColorTheme::dark}},
      design->colorThemeOverride(), [self](const Theme& choice) {
        locate<ServiceDrovikDesign>()->setDesignConfigColor(choice);
        if (self) self->rebuild();
      }));
  const bool useDefault = locate<ServiceDrovikDebug>()->isUseDefaultConfig();
  auto* standard = switchBox(QStringLiteral("Использовать стандартный конфиг"), useDefault,
                             QStringLiteral("useDefaultConfig"));
  connect(standard, &QCheckBox::toggled, this, [this](bool on) {
    locate<ServiceDrovikDebug>()->setUseDefaultConfig(on);
    // A failed update is logged and goes no further, so listeners are still notified and the
    // section is still redrawn with the stored switch state.
    try {
      locate<ServiceDrovikDesign>()->onBuildConfigUpdate();
    } catch (const std::exception& error) {
      logE(QStringLiteral("Failed update design"), error);
    }
    notifyDesignChanged();
    // The backend fields exist only while the switch is off, so a toggle has to build the section
    // anew.
    rebuild();
  });
  column->addWidget(standard);
  if (!useDefault) column->addWidget(buildBackendFields());
  return band;
}

QWidget* ScreenDebug::buildBackendFields() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  auto* url = new QPlainTextEdit(url_);
  url->setObjectName(QStringLiteral("url"));
  url->setPlaceholderText(QStringLiteral("Url"));
  url->setStyleSheet(kFieldStyle);
  // One to five lines.
  const int line = url->fontMetrics().lineSpacing();
  // With a line spacing of 19 pixels the height may range from 39 to 115.
  url->setMinimumHeight(line + 20);
  url->setMaximumHeight(5 * line + 20);
  // Every edit is copied at once, so a rebuild caused by another control, such as a preset pill,
  // does not lose unsaved typing.
  connect(url, &QPlainTextEdit::textChanged, this, [this, url] { url_ = url->toPlainText(); });
  auto* secret = field(QStringLiteral("Secret"), secret_, QStringLiteral("secret"));
  secret->setEchoMode(QLineEdit::Password);
  connect(secret, &QLineEdit::textChanged, this, [this](const QString& value) { secret_ = value; });
  auto* load = button(QStringLiteral("Загрузить конфиг"), "#424242", QStringLiteral("loadConfig"));
  // The coroutine takes the values from url_ and secret_, not from the widgets, which a rebuild
  // may replace meanwhile.
  connect(load, &QPushButton::clicked, this, [this] { runDetached(loadConfig()); });
  column->addWidget(url);
  column->addWidget(secret);
  column->addWidget(load, 0, Qt::AlignLeft);
  // Offered only while a backend configuration is in use and the built-in asset exists to return
  // to.
  if (locate<ServiceDrovikBuildConfig>()->backendConfigActive() && builtInConfigReadable()) {
    auto* builtIn = button(QStringLiteral("Использовать встроенный конфиг"), "#424242",
                           QStringLiteral("useBuiltInConfig"));
    connect(builtIn, &QPushButton::clicked, this, [this] { useBuiltInConfig(); });
    column->addWidget(builtIn, 0, Qt::AlignLeft);
  }
  return box;
}

QCoro::Task<> ScreenDebug::loadConfig() {
  // The screen may be closed while the request is running; after the await, it is reached only
  // through this guard.
  const QPointer<ScreenDebug> self(this);
  // Copies taken before the await, so typing during the request does not change what is saved. The
  // address is trimmed, the key is used exactly as typed.
  const QString url = url_.trimmed();
  const QString secret = secret_;
  auto progress = locate<ToolsProgressIndicator>();
  // The returned number identifies this indicator for the matching hide().
  const int shown = progress->show(false);
  std::optional<BuildConfig> loaded;
  std::optional<QString> failure;
  try {
    auto fetching = locate<ServiceDrovikBuildConfig>()->fetchFromBackEnd(secret, url);
    loaded = co_await std::move(fetching);
  } catch (const std::exception& error) {
    // Kept as text instead of being reported here, so that the indicator is hidden first, on
    // success and failure alike.
    failure = errorText(error);
  }
  progress->hide(shown);
  try {
    // Sends a failed fetch down the same path as a failed update, and keeps an empty `loaded` from
    // being dereferenced below.
    if (failure) throw StateError(*failure);
    auto service = locate<ServiceDrovikBuildConfig>();
    // Comes first: if it throws, the address, the key and the active flag are left as they were,
    // both in the service and in the storage.
    service->setBuildConfig(*loaded);
    service->setDebugUrl(url);
    service->setDebugSecret(secret);
    service->setBackendConfigActive(true);
    auto storage = locate<ToolsStorage>();
    storage->putString(ServiceDrovikBuildConfig::keyDebugUrl, url);
    storage->putString(ServiceDrovikBuildConfig::keyDebugSecret, secret);
  } catch (const std::exception& error) {
    logE(QStringLiteral("Failed update build config"), error);
    locate<ToolsFlushbar>()->showError(
        QStringLiteral("Не удалось обновить build config. Ошибка в логах"));
    co_return;
  }
  notifyDesignChanged();
  // The configuration is applied even if the screen has gone; only the redraw is skipped then.
  if (self) self->rebuild();
  locate<ToolsFlushbar>()->showMessage(QStringLiteral("Конфиг обновлен"));
}

// The debug access, the stored keys and the active flag are all cleared before init() starts, so
// it does not begin with the backend settings still in place.
void ScreenDebug::useBuiltInConfig() {
  auto service = locate<ServiceDrovikBuildConfig>();
  service->resetDebugAccess();
  auto storage = locate<ToolsStorage>();
  storage->remove(ServiceDrovikBuildConfig::keyDebugUrl);
  storage->remove(ServiceDrovikBuildConfig::keyDebugSecret);
  service->setBackendConfigActive(false);
  // Without this the rebuild would show the discarded address and key again.
  url_.clear();
  secret_.clear();
  runDetached(service->init());
  rebuild();
  logI(QStringLiteral("Встроенный конфиг восстановлен, приложение закрывается"));
  // Queued, so the quit happens on a later turn of the event loop, after this click handler has
  // returned.
  QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                            Qt::QueuedConnection);
}

QWidget* ScreenDebug::buildFigmaSection() {
  auto* band = new QWidget;
  // The band's layout becomes the parent's means of owning the widget, so nothing has to be kept
  // here.
  bandColumn(band)->addWidget(new WidgetDebugFigma);
  return band;
}

// Each control writes straight to the service as it changes. No rebuild follows, since nothing
// else on the screen depends on these values, and the text field being edited keeps its cursor.
QWidget* ScreenDebug::buildSlowdownSection() {
  auto* band = new QWidget;
  auto* column = bandColumn(band);
  auto debug = locate<ServiceDrovikDebug>();
  auto* on = switchBox(QStringLiteral("Замедлять запросы"), debug->isSlowRequests(),
                       QStringLiteral("slowRequests"));
  connect(on, &QCheckBox::toggled, this,
          [](bool value) { locate<ServiceDrovikDebug>()->setSlowRequests(value); });
  auto* url = field(QStringLiteral("url или его часть"), debug->getSlowRequestsUrl(),
                    QStringLiteral("slowRequestsUrl"));
  connect(url, &QLineEdit::textChanged, this,
          [](const QString& value) { locate<ServiceDrovikDebug>()->setSlowRequestsUrl(value); });
  auto* ms = field(QStringLiteral("Миллисекунды (1сек = 1000мс)"), debug->getSlowRequestsMs(),
                   QStringLiteral("slowRequestsMs"));
  // Limits typing to whole numbers from 0 up. An empty field is still possible while editing, so
  // the service can receive an empty string; it gets the text, not a number.
  ms->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), ms));
  // Only a hint for on-screen keyboards; the validator does the filtering.
  ms->setInputMethodHints(Qt::ImhDigitsOnly);
  connect(ms, &QLineEdit::textChanged, this,
          [](const QString& value) { locate<ServiceDrovikDebug>()->setSlowRequestsMs(value); });
  column->addWidget(on);
  column->addWidget(url);
  column->addWidget(ms);
  return band;
}

QWidget* ScreenDebug::buildMiscSection() {
  auto* band = new QWidget;
  auto* column = bandColumn(band);
  auto* file =
      switchBox(QStringLiteral("Сохранять логи в файл"),
                locate<ServiceDrovikDebug>()->isSavedLogsInFile(), QStringLiteral("logsInFile"));
  // The call takes no value, so the new state of the box is not passed on; the box starts from the
  // service's state to match it.
  connect(file, &QCheckBox::toggled, this,
          [] { runDetached(locate<ServiceDrovikDebug>()->switchSavedLogsInFile()); });
  auto* reset = button(QStringLiteral("Сбросить"), "#424242", QStringLiteral("reset"));
  // Acts on the first click, without asking for confirmation.
  connect(reset, &QPushButton::clicked, this, [] {
    locate<ServiceAuth>()->clearApp();
    logI(QStringLiteral("Токены и стартовые данные сброшены"));
  });
  column->addWidget(file);
  column->addWidget(reset, 0, Qt::AlignLeft);
  return band;
}

void ScreenDebug::back() {
  // Does nothing when no navigator is registered, so the screen can also stand alone.
  if (Registry::instance().isRegistered<ToolsNavigator>()) locate<ToolsNavigator>()->pop(this);
}

void ScreenDebug::keyPressEvent(QKeyEvent* event) {
  // Keys that do not close the screen go on to the default handling.
  if (!popOnBackKey(this, event)) QWidget::keyPressEvent(event);
}

// Builds a new screen each time, so the fields start from the stored values, not from what was
// typed earlier.
QCoro::Task<> openDeveloperScreen() {
  auto navigator = locate<ToolsNavigator>();
  auto shown = navigator->pushCupertino(navigator->host(), new ScreenDebug);
  co_await std::move(shown);
}

}  // namespace gs
