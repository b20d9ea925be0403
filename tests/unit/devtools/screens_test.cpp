/*
 * Exercises the log viewer and the developer screen as pages on the navigator, checking what their
 * widgets show as well as what reaches storage and the services. Log tests register a logger,
 * write their lines and only then open the viewer, whose filters, search, copy and export are
 * compared with those lines. Developer screen tests work the widgets by object name and look them
 * up again after a change, since the screen can replace them. The loading tests type an address
 * and a key, run loadConfig() to its end and then compare the message, the log and the
 * configuration in force.
 */
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_debug.h"
#include "core/services/service_drovik_design.h"
#include "devtools_fixture.h"
#include "fake_config_backend.h"
#include "recorders.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/log.h"
#include "support/logger/logger_setup.h"
#include "support/logger/screen_logs.h"
#include "support/registry/registry.h"
#include "support/rest/request_slowdown.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "loopback_tls.h"
#include "test_env.h"
#include "views/debug/screen_debug.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::DevToolsTest;

// Gives an empty string both when no message is showing and when the current one is not a label,
// so a comparison with the expected text simply fails.
QString flushbarText() {
  auto* bar = qobject_cast<QLabel*>(locate<ToolsFlushbar>()->current());
  return bar ? bar->text() : QString();
}

// The counts in the tests rest on these five lines: three request lines, the newest of them an
// error, then one storage line and one without a tag. Two of the request lines have "payload" in
// their address.
void logSampleLines() {
  logTaggedInfo("Request",
                "=> [GET http://127.0.0.1:9/api/v1/payload/A1] headers[{Authorization: "
                "***}] data[null]");
  logTaggedInfo("Request",
                "<= [GET http://127.0.0.1:9/api/v1/payload/A1] code[200] headers["
                "content-type: application/json] data[{\"seconds_left\":300}]");
  logTaggedError("Request",
                 "<= [PUT http://127.0.0.1:9/api/v1/terminals/T/connect] ERROR 502 "
                 "headers[{Authorization: ***}] [PUT http://127.0.0.1:9/api/v1/"
                 "terminals/T/connect] code[502] data[{\"error\":\"bad gateway\"}]");
  logTaggedInfo("ToolsStorage", "getString[ServiceTerminals.keyTerminalId][0b6f]");
  logI("Версия приложения: 1.0.0");
}

class LogViewer : public DevToolsTest {
 protected:
  ScreenLogs* open() {
    auto* logs = new ScreenLogs(ScreenDebug::kLogChips);
    probe = std::make_unique<test::TaskProbe<QVariant>>(locate<ToolsNavigator>()->push(host, logs));
    QCoreApplication::processEvents();  // the earlier sessions come after the first frame
    return logs;
  }
  // Kept as a member so that the probe on the pushed page's task outlives open() and lasts for the
  // rest of the test.
  std::unique_ptr<test::TaskProbe<QVariant>> probe;
};

TEST_F(LogViewer, OpensOnRequestLinesAndTheEmptyChipShowsEverything) {
  registerLogger(false);
  logSampleLines();
  ScreenLogs* logs = open();
  ASSERT_EQ(logs->items().size(), 6u) << "five lines and the end title";
  EXPECT_EQ(logs->items().back().displayText, "Logs End\nLines count[5]\nMax Cash Size[1000]");
  EXPECT_TRUE(logs->items().front().displayText.contains("Версия")) << "newest first";
  // The viewer opens with the Request chip included, which hides the other two lines and the end
  // title as well: 6 items, 3 displayed. items() is not affected by filters.
  ASSERT_EQ(logs->displayedItems().size(), 3u);
  for (const LogItem* item : logs->displayedItems()) EXPECT_EQ(item->kind, LogItem::Kind::request);
  EXPECT_EQ(logs->filters().state("Request"), LogFilters::Chip::included);
  // Newest first, so index 0 is the failed PUT and index 1 the reply with code 200.
  const auto* connect = logs->displayedItems()[0];
  EXPECT_TRUE(connect->hasError());
  EXPECT_FALSE(logs->displayedItems()[1]->hasError());

  // The chip with the empty name lifts the restriction to requests, and the end title comes back
  // too.
  test::pressAndRelease(logs->findChild<QLabel*>("chip:"));
  EXPECT_EQ(logs->displayedItems().size(), 6u);
  // A long press excludes a chip's lines instead of selecting them: the single storage line goes,
  // 6 - 1 = 5.
  logs->longPressChip("ToolsStorage");
  EXPECT_EQ(logs->displayedItems().size(), 5u);
  // The search works on top of the chips and ignores case, leaving the two lines with "payload" in
  // their address.
  logs->searchField()->setText("PAYLOAD");
  EXPECT_EQ(logs->displayedItems().size(), 2u);
}

TEST_F(LogViewer, EarlierSessionsComeFromTheFileWithTheirTitle) {
  // The file has to be in place before the logger is registered and the viewer opened, so that its
  // lines count as an earlier session.
  QDir().mkpath(test::testDocumentsDir());
  QFile file(FileSource::defaultPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "2026-01-14 09:00:00.000001 [I] [App.start] вчерашняя строка номер один\n"
      "2026-01-14 09:00:01.000001 [I] [App.start] вчерашняя строка номер два\n");
  file.close();
  registerLogger(true);
  logI("сегодня");
  ScreenLogs* logs = open();
  logs->tapChip("");
  const auto& items = logs->items();
  // Today's line, the title of the old session, three old lines and the end title make six. The
  // end title's count of 5 covers the items above it, the old title included.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[1].displayText, "Old session logs\nLines count[3]\nMax Cash Size[500]");
  EXPECT_TRUE(items[2].isOldSession);
  EXPECT_TRUE(items[4].displayText.contains("номер один")) << "newest first";
  EXPECT_EQ(items[5].displayText, "Logs End\nLines count[5]\nMax Cash Size[1000]");
}

TEST_F(LogViewer, CopyExpandAndExport) {
  registerLogger(false);
  logSampleLines();
  ScreenLogs* logs = open();
  // The failed PUT, the newest request line. The expanded flag sits on the item itself, so it can
  // be read through this pointer after the toggle.
  const LogItem* connect = logs->displayedItems()[0];
  logs->toggleExpanded(connect);
  EXPECT_TRUE(connect->expanded);
  auto* copy = logs->findChild<QPushButton*>("copy");
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(logs->findChild<QPushButton*>("share"), nullptr);
  ASSERT_NE(logs->findChild<QWidget*>("requestDetails"), nullptr);
  saveScreen("log-viewer-requests");
  copy->click();
  // The clipboard receives the raw text of the line, not the text prepared for display.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), connect->rawText);
  EXPECT_EQ(flushbarText(), "Скопировано");

  const QString path = QDir(test::testDocumentsDir()).filePath("export.txt");
  ASSERT_TRUE(logs->saveExport(path));
  QFile exported(path);
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(exported.readAll());
  EXPECT_EQ(text, logs->exportText());
  // Five log lines give one line feed each, and the end title spans three lines and gives three: 5
  // + 3 = 8. The Request filter is still on here, so this also shows that the export ignores it.
  EXPECT_EQ(text.count('\n'), 8) << "every item, shown or not, each ending in a line feed";
  EXPECT_EQ(flushbarText(), "Saved");
}

class DeveloperScreen : public DevToolsTest {
 protected:
  // ASSERT macros cannot be used in a function that returns a value, so a page of another type is
  // recorded as a failure and null is returned.
  ScreenDebug* open() {
    probe = std::make_unique<test::TaskProbe<void>>(openDeveloperScreen());
    auto* screen = dynamic_cast<ScreenDebug*>(topPage());
    EXPECT_NE(screen, nullptr);
    return screen;
  }
  // Carries out pending deleteLater() calls before searching, so that a widget replaced by a
  // rebuild is not returned in place of its successor. A missing widget is recorded as a failure;
  // where absence is expected, the tests call findChild() directly.
  template <class W>
  W* find(ScreenDebug* screen, const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* widget = screen->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  std::unique_ptr<test::TaskProbe<void>> probe;
};

TEST_F(DeveloperScreen, SlowdownFieldsAreStoredAndPutInForce) {
  ScreenDebug* screen = open();
  // The address and the delay are typed while the switch is off. They must have no effect until it
  // is turned on, and then both apply at once.
  find<QLineEdit>(screen, "slowRequestsUrl")->setText("/terminals");
  find<QLineEdit>(screen, "slowRequestsMs")->setText("1500");
  EXPECT_EQ(RequestSlowdown::slowRequestsMs(), 0) << "the switch is still off";
  find<QCheckBox>(screen, "slowRequests")->setChecked(true);
  EXPECT_EQ(RequestSlowdown::slowRequestsMs(), 1500);
  EXPECT_EQ(RequestSlowdown::slowRequestsUrl(), "/terminals");
  auto storage = locate<ToolsStorage>();
  // The delay is stored as the typed text, while the switch is stored as a boolean.
  EXPECT_EQ(storage->getString(ServiceDrovikDebug::keySlowRequestsMs), "1500");
  EXPECT_TRUE(storage->getBool(ServiceDrovikDebug::keySlowRequests));
  find<QCheckBox>(screen, "slowRequests")->setChecked(false);
  // Switching off brings the delay in force back to 0 rather than leaving 1500 behind.
  EXPECT_EQ(RequestSlowdown::slowRequestsMs(), 0);
}

TEST_F(DeveloperScreen, PillsSwitchTheStyleAndTheLogsButtonOpensTheViewer) {
  ScreenDebug* screen = open();
  saveScreen("developer-screen");
  find<QPushButton>(screen, "pill:classic")->click();
  EXPECT_EQ(locate<ServiceDrovikDesign>()->presetOverride(), "classic");
  // The labels are collected afresh after the click. Labels still waiting for deletion would do no
  // harm, because only the presence of the new text is checked.
  QStringList texts;
  for (QLabel* label : screen->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Current preset: classic"));
  find<QPushButton>(screen, "pill:dark")->click();
  EXPECT_EQ(locate<ServiceDrovikDesign>()->colorThemeOverride(), ColorTheme::dark);
  // This pill clears the override, so the result is an empty optional and not the name of a
  // preset.
  find<QPushButton>(screen, "pill:Default")->click();
  EXPECT_EQ(locate<ServiceDrovikDesign>()->presetOverride(), std::nullopt);

  find<QPushButton>(screen, "logs")->click();
  auto* logs = dynamic_cast<ScreenLogs*>(topPage());
  ASSERT_NE(logs, nullptr);
  // Opened from this button, the viewer starts without a filter on requests, whereas the chips
  // used by the LogViewer tests start with Request included.
  EXPECT_EQ(logs->filters().state("Request"), LogFilters::Chip::neutral);
}

TEST_F(DeveloperScreen, BackendFieldsFollowTheStandardConfigSwitch) {
  auto storage = locate<ToolsStorage>();
  // Stored before the screen opens, because the address field is expected to show the stored value
  // from the start.
  storage->putString(ServiceDrovikBuildConfig::keyDebugUrl, "https://cfg.example.invalid/a/");
  ScreenDebug* screen = open();
  EXPECT_EQ(find<QPlainTextEdit>(screen, "url")->toPlainText(), "https://cfg.example.invalid/a/");
  EXPECT_EQ(find<QLineEdit>(screen, "secret")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(screen->findChild<QPushButton*>("useBuiltInConfig"), nullptr)
      << "nothing was loaded from the backend yet";
  find<QCheckBox>(screen, "useDefaultConfig")->setChecked(true);
  EXPECT_TRUE(locate<ServiceDrovikDebug>()->isUseDefaultConfig());
  // The switch removes the address field through deferred deletion, and findChild() would still
  // find the old widget until that has been carried out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(screen->findChild<QPlainTextEdit*>("url"), nullptr);
}

TEST_F(DeveloperScreen, AFailedLoadLeavesTheConfigurationAndSaysSo) {
  // Recording starts before the screen opens, so the later search for the key covers its lines as
  // well.
  auto logs = test::recordLogs();
  ScreenDebug* screen = open();
  const BuildConfig before = locate<ServiceDrovikBuildConfig>()->getBuildConfig();
  // A loopback address at which the load is expected to fail, with a key that is easy to search
  // for in the log.
  screen->setTyped("http://127.0.0.1:1/api/v01/config-app/x/", "Api-Key secret-key");
  test::TaskProbe<void> loading(screen->loadConfig());
  ASSERT_TRUE(test::runUntil([&] { return loading.done(); }));
  EXPECT_EQ(flushbarText(), "Не удалось обновить build config. Ошибка в логах");
  EXPECT_FALSE(logs->linesContaining("Failed update build config").isEmpty());
  // The failure is logged, but the key that was typed must not appear in any recorded line.
  EXPECT_TRUE(logs->linesContaining("secret-key").isEmpty());
  EXPECT_FALSE(locate<ServiceDrovikBuildConfig>()->backendConfigActive());
  // Comparing the whole configuration as JSON text would also catch a load that was applied in
  // part before it failed.
  EXPECT_EQ(locate<ServiceDrovikBuildConfig>()->getBuildConfig().toJsonString(),
            before.toJsonString());
  // The progress overlay may stay up for kHideDelay after the work ends, so the clock is moved
  // past that before checking that it is gone.
  time->advance(ToolsProgressIndicator::kHideDelay);
  EXPECT_FALSE(locate<ToolsProgressIndicator>()->isOverlayShown());
}

TEST_F(DeveloperScreen, ALoadAppliesTheBackendConfigurationAndKeepsTheAddress) {
  GS_SKIP_WITHOUT_LOOPBACK_TLS_SERVER();
  auto logs = test::recordLogs();
  test::FakeJson document = test::FakeConfigBackend::shippedDocument();
  // Set before the backend is built on the document, so that the preset read back at the end can
  // be matched with what was served.
  document["general_config"]["config"]["preset"] = "modern";
  test::FakeConfigBackend backend(document);
  ScreenDebug* screen = open();
  screen->setTyped(backend.configUrl(), test::FakeConfigBackend::secret());
  test::TaskProbe<void> loading(screen->loadConfig());
  ASSERT_TRUE(test::runUntil([&] { return loading.done(); }));
  EXPECT_EQ(flushbarText(), "Конфиг обновлен");
  auto config = locate<ServiceDrovikBuildConfig>();
  EXPECT_TRUE(config->backendConfigActive());
  EXPECT_EQ(config->getBuildConfig().generalConfig().config().preset(), "modern");
  auto storage = locate<ToolsStorage>();
  // A successful load stores the address under the same key from which the address field is filled
  // when the screen opens.
  EXPECT_EQ(storage->getString(ServiceDrovikBuildConfig::keyDebugUrl), backend.configUrl());
  // The way back to the built-in configuration is offered once a backend configuration has been
  // loaded; before that the button does not exist.
  EXPECT_NE(screen->findChild<QPushButton*>("useBuiltInConfig"), nullptr);
  EXPECT_TRUE(logs->linesContaining(test::FakeConfigBackend::kApiKey).isEmpty());
}

TEST_F(DeveloperScreen, ResetForgetsTokensAndStartPayload) {
  auto storage = locate<ToolsStorage>();
  // The contents do not matter here, only that both keys exist before the reset.
  storage->putString(ServiceAuth::keyStorageAuthData, "{}");
  storage->putString(ServicePayloads::keyPayload, "{}");
  ScreenDebug* screen = open();
  find<QPushButton>(screen, "reset")->click();
  // The nullable getter tells a removed key from one that holds an empty string, so blanking the
  // value would not pass.
  EXPECT_FALSE(storage->getStringNullable(ServiceAuth::keyStorageAuthData).has_value());
  EXPECT_FALSE(storage->getStringNullable(ServicePayloads::keyPayload).has_value());
}

}  // namespace
}  // namespace gs
