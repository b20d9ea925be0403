/*
 * Puts a named service window over the home screen and brings it to one of its states. DialogScene
 * looks the name up in a table of functions; each opens its window through the program's own code
 * and finds it again as the navigator's top page, and some then type, press a key or tap. The
 * constructor first points the payloads address at a loopback server and sets the navigator's
 * host, because the scene functions rely on both. The destructor clears the navigator's back
 * stack.
 */
#include "dialog_scene.h"

#include "fixture_image_server.h"

#include "app/models/auth_data.h"
#include "app/models/payload_root.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "input.h"
#include "support/app/uncaught_errors.h"
#include "support/registry/registry.h"
#include "support/settings/settings.h"
#include "support/tools/tools_navigator.h"
#include "views/home/screen_home.h"
#include "views/service/dialog_connect.h"
#include "views/service/dialog_settings_pin.h"
#include "views/service/dialog_status.h"
#include "views/service/widget_alert.h"
#include "views/service/widget_general_dialog.h"
#include "views/widgets/designed/widget_app_button.h"
#include "views/widgets/designed/widget_app_field.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>

#include <functional>
#include <map>
#include <stdexcept>

namespace gs::render {

namespace {

const QString kCode = QStringLiteral("451278");

// The restaurant and terminal the status windows name.
RootPayload samplePayload() {
  return RootPayload::fromJson(Json::parse(R"({"seconds_left": 300, "payload": {
    "connection": {"terminal_id": "pos-terminal-7", "component_name": "iiko-plugin"},
    "terminal_info": {"terminal": {"id": "t-1", "name": "Касса 1"},
                      "terminal_group": {"id": "g-1", "name": "Зал"},
                      "restaurant": {"name": "Ромашка", "company_name": "ООО Ромашка",
                                     "address": "ул. Ленина, 1"}}}})"));
}

template <class W>
W* topWindow() {
  // Null both when the top page is no WidgetGeneralDialog and when its content is of another type
  // than W.
  auto* host = dynamic_cast<WidgetGeneralDialog*>(locate<ToolsNavigator>()->topPage());
  return host ? dynamic_cast<W*>(host->content()) : nullptr;
}

template <class W>
W* require() {
  // The scenes start their windows as detached tasks and get no result from them, so this is where
  // a window that failed to open shows up, as an exception.
  if (W* window = topWindow<W>()) return window;
  throw std::runtime_error("the service window did not open");
}

// Spins the event loop until `done` holds, for the answers of the loopback payloads service.
void waitUntil(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(10000);
  // The condition is tested before the deadline, so one that comes true just as the time runs out
  // still counts. The ten seconds are real time, not the stage's virtual time.
  while (!done()) {
    if (deadline.hasExpired()) throw std::runtime_error("the service window did not settle");
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

DialogConnect* openConnect(const QString& code) {
  // No turn of the event loop comes between this call and require(), so the window has to be the
  // top page by the time runDetached() returns.
  runDetached(DialogConnect::show(false));
  auto* dialog = require<DialogConnect>();
  test::typeText(dialog->field()->input(), code);
  return dialog;
}

// Sends the typed code to the scene's payloads service, which knows no code.
void rejectEveryCode(DialogConnect* dialog) {
  // Set before Return is pressed, so that the session is in place when the code is sent. The
  // scene's server looks only at a request's method and path, so the token texts don't change its
  // answer.
  locate<ServiceAuth>()->setAuthData(AuthData::fromJson(Json{{"access_token", "render"},
                                                             {"expires_in", 300},
                                                             {"refresh_expires_in", 1800},
                                                             {"refresh_token", "render"},
                                                             {"token_type", "Bearer"},
                                                             {"not-before-policy", 0},
                                                             {"session_state", "render"},
                                                             {"scope", "profile"}}));
  test::pressKey(dialog->field()->input(), Qt::Key_Return);
  // The wait would end at once if loading had not begun yet, so the key press itself has to start
  // it. The dialog must outlive the wait, as the lambda holds a plain pointer.
  waitUntil([dialog] { return !dialog->isLoading(); });
}

DialogSettingsPin* openPin(const QString& digits) {
  // The wrapping coroutine keeps the task of show() in its own frame while it waits, and drops
  // whatever the task yields.
  runDetached([]() -> QCoro::Task<> {
    auto asking = DialogSettingsPin::show();
    co_await std::move(asking);
  }());
  auto* dialog = require<DialogSettingsPin>();
  test::typeText(dialog->input(), digits);
  return dialog;
}

void openStatus() {
  // The data goes in before the window is made, since the window takes the names it shows from
  // there.
  locate<ServicePayloads>()->setData(samplePayload());
  runDetached(DialogStatus::show());
  require<WidgetAlert>();
}

// The retry alert of a failed start-up check, one second into its countdown.
void openRetryAlert() {
  // The lambda passed to runDetached() below ends with that statement, while its coroutine may
  // still be suspended. Its capture `alert` may therefore be read only before the co_await, as it
  // is now.
  WidgetAlert* alert = WidgetAlert::errorRetry(QStringLiteral("connect: HTTP 502"), [] {});
  runDetached([alert]() -> QCoro::Task<> {
    auto showing = alert->open(false);
    co_await std::move(showing);
  }());
  require<WidgetAlert>();
}

using Scene = std::function<void()>;

// An entry here is all a new scene needs: names() lists the keys, in the map's sorted order, and
// the constructor looks them up.
const std::map<QString, Scene>& scenes() {
  static const std::map<QString, Scene> all{
      {QStringLiteral("alert-retry"), [] { openRetryAlert(); }},
      {QStringLiteral("connect"), [] { openConnect({}); }},
      {QStringLiteral("connect-code"), [] { openConnect(kCode); }},
      {QStringLiteral("connect-error"),
       [] { rejectEveryCode(openConnect(QStringLiteral("000000"))); }},
      {QStringLiteral("pin"), [] { openPin(QStringLiteral("25")); }},
      {QStringLiteral("pin-error"), [] { openPin(QStringLiteral("258"))->accept(); }},
      {QStringLiteral("status"), [] { openStatus(); }},
      {QStringLiteral("unpair"),
       [] {
         // The first require() finds the status alert to tap; the second runs after the tap and
         // needs a WidgetAlert on top again.
         openStatus();
         test::tap(require<WidgetAlert>()->primaryButton());
         require<WidgetAlert>();
       }},
  };
  return all;
}

}  // namespace

QStringList DialogScene::names() {
  QStringList names;
  for (const auto& [name, scene] : scenes()) names << name;
  return names;
}

// emptyFolder_ is declared before payloads_, so the folder exists when the server checks for it
// and is removed only after the server has gone.
DialogScene::DialogScene(const QString& name, ScreenHome& screen)
    : payloads_(std::make_unique<FixtureImageServer>(emptyFolder_.path())) {
  // Looked up first, so that an unknown name throws before the settings or the navigator are
  // touched.
  const auto scene = scenes().find(name);
  if (scene == scenes().end()) throw std::runtime_error("unknown dialog " + name.toStdString());
  // An empty folder served over HTTP answers 404 to every payload request, as the payloads
  // service does for an unknown code.
  Settings::instance().loadJson({{"payloads_base_url", payloads_->baseUrl().toStdString()}});
  locate<ToolsNavigator>()->setHost(&screen);
  scene->second();
}

// The body runs before the members are destroyed, so the stack is cleared while the payloads
// server is still listening.
DialogScene::~DialogScene() { locate<ToolsNavigator>()->clearBackStack(nullptr); }

}  // namespace gs::render
