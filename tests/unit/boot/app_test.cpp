#include "app/boot/app.h"
#include "test_env.h"
#include "support/logger/limited_console_output.h"
#include "support/logger/logger_setup.h"
#include "support/registry/registry.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

QStringList logMessages() {
  QStringList lines;
  for (const auto& e : locate<LimitedConsoleOutput>()->getCash()) lines << e.origin.message.section("] ", 1);
  return lines;
}

TEST(App, StartPayloadFromTheCommandLine) {
  struct Case {
    QStringList args;
    bool parsed;
    QString lastLog;
  };
  const Case cases[] = {
      {{}, false, "Args is empty skip"},
      {{R"({"terminalId":)", R"("t1",)", R"("name": "Касса 1"})"}, true,
       R"(step2 payload {"terminalId":"t1","name":"Касса 1"})"},
      {{R"({"terminalId": "t1")"}, false, "Error parse args"},
      {{R"(["t1"])"}, false, "Error parse args"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    Registry::instance().reset();
    registerLogger(false);
    const auto payload = App::tryParsePayloadData(c.args);
    EXPECT_EQ(payload.has_value(), c.parsed);
    const QStringList lines = logMessages();
    EXPECT_EQ(lines.first(), "tryParsePayloadData in args [" + c.args.join(", ") + "]");
    EXPECT_TRUE(lines.last().startsWith(c.lastLog)) << lines.last().toStdString();
  }
}

TEST(App, VersionLabel) {
  EXPECT_EQ(App::versionLabel("1.4.0", " 57 "), "1.4.0.57");
  EXPECT_EQ(App::versionLabel("1.4.0", "  "), "1.4.0");
  EXPECT_EQ(App::versionLabel("1.4.0", ""), "1.4.0");
}

}  // namespace
}  // namespace gs
