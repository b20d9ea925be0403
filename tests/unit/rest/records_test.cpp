/*
 * Checks the decoding and encoding of the token record and the start payload, and how the
 * application reads a payload from its command line. Each test starts from a complete JSON sample,
 * damages or extends one part, and expects either an exact result or a FormatError. Encoded output
 * is compared as text, so key order counts too. Argument parsing differs from the model decoders:
 * bad input is logged and gives an empty result instead of an exception.
 */
#include "app/boot/app.h"
#include "app/models/auth_data.h"
#include "app/models/payload_root.h"
#include "app/services/service_payloads.h"
#include "fake_backend.h"
#include "recorders.h"
#include "support/errors.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

// The fractional expires_in is deliberate: decoding must accept it and cut it to whole seconds.
Json authJson() {
  return Json{{"access_token", "at"},  {"expires_in", 300.7},     {"refresh_expires_in", 1800},
              {"refresh_token", "rt"}, {"token_type", "Bearer"},  {"not-before-policy", 0},
              {"session_state", "s"},  {"scope", "profile email"}};
}

TEST(AuthData, DecodesStrictlyAndWritesKeysInOrder) {
  const AuthData data = AuthData::fromJson(authJson());
  // 300.7 is truncated, not rounded, which would give 301.
  EXPECT_EQ(data.expiresIn, 300);
  EXPECT_EQ(
      data.toJson().dump(),
      R"({"access_token":"at","expires_in":300,"refresh_expires_in":1800,"refresh_token":"rt",)"
      R"("token_type":"Bearer","not-before-policy":0,"session_state":"s","scope":"profile email"})");
  EXPECT_EQ(data.maskedJson()["access_token"], "***");
  EXPECT_EQ(data.maskedJson()["refresh_token"], "***");
  EXPECT_EQ(AuthData::fromJson(data.toJson()), data);

  // items() refers to the object it iterates over, so the object needs a name that outlives the
  // loop; calling it on a temporary would leave the reference dangling.
  const Json complete = authJson();
  for (const auto& [key, value] : complete.items()) {
    Json missing = authJson();
    missing.erase(key);
    EXPECT_THROW(AuthData::fromJson(missing), FormatError) << key;
    Json mistyped = authJson();
    // Swaps the kind of value: a string field receives the number 1, a numeric field the string
    // "1". Neither may be converted silently.
    mistyped[key] = value.is_string() ? Json(1) : Json("1");
    EXPECT_THROW(AuthData::fromJson(mistyped), FormatError) << key;
  }
  Json huge = authJson();
  // This is a valid JSON number far beyond the range of the built-in integer types, so it has to
  // be refused before a conversion whose result would be undefined.
  huge["expires_in"] = 1e300;
  EXPECT_THROW(AuthData::fromJson(huge), FormatError);
}

TEST(AuthData, DecodeErrorsNeverQuoteValues) {
  Json json = authJson();
  // The wrong type still carries a value that could be a credential. The message may name the
  // field and the two types but not the digits.
  json["access_token"] = 12345678;
  try {
    AuthData::fromJson(json);
    FAIL();
  } catch (const FormatError& error) {
    EXPECT_EQ(error.message(), "AuthData.access_token: expected a string, got number");
  }
}

TEST(RootPayload, TruncatesSecondsKeepsKeyOrderAndIgnoresUnknownKeys) {
  Json json = test::FakeBackend::sampleRootPayload(12.9);
  json["payload"]["extra"] = "ignored";
  const RootPayload root = RootPayload::fromJson(json);
  EXPECT_EQ(root.secondsLeft, 12);
  EXPECT_EQ(root.payload.terminalInfo.restaurant.companyName, "ООО Ромашка");
  // The expected text comes from a sample with 12 seconds, so equality shows at once that 12.9 was
  // truncated, that the extra key was dropped and that the key order held.
  EXPECT_EQ(root.toJson().dump(), test::FakeBackend::sampleRootPayload(12).dump());
  EXPECT_EQ(root.payload.connection.toString(),
            R"(Connection: {"terminal_id":"pos-terminal-7","component_name":"iiko-plugin"})");
  EXPECT_EQ(PayloadData::fromJson(root.payload.toJson()), root.payload);
}

TEST(RootPayload, MissingOrMistypedPartsFailTheWholeParse) {
  const std::vector<std::pair<const char*, Json::json_pointer>> removals{
      {"seconds_left", Json::json_pointer("/seconds_left")},
      {"terminal_info", Json::json_pointer("/payload/terminal_info")},
      {"restaurant address", Json::json_pointer("/payload/terminal_info/restaurant/address")},
      {"group id", Json::json_pointer("/payload/terminal_info/terminal_group/id")},
      {"component name", Json::json_pointer("/payload/connection/component_name")},
  };
  for (const auto& [name, pointer] : removals) {
    Json json = test::FakeBackend::sampleRootPayload();
    // Splits the pointer into its parent and last key: for "/payload/connection/component_name"
    // the key component_name is erased from the connection object and the rest stays complete.
    json[pointer.parent_pointer()].erase(pointer.back());
    EXPECT_THROW(RootPayload::fromJson(json), FormatError) << name;
  }
  Json mistyped = test::FakeBackend::sampleRootPayload();
  mistyped["payload"]["connection"] = "text";
  EXPECT_THROW(RootPayload::fromJson(mistyped), FormatError);
  // Starts again from a complete sample, so that the wrong type of seconds_left is the only fault
  // left to detect.
  mistyped = test::FakeBackend::sampleRootPayload();
  mistyped["seconds_left"] = "12";
  EXPECT_THROW(RootPayload::fromJson(mistyped), FormatError);
}

TEST(StartPayloadArguments, JoinedBySpacesAndParsedOrRejected) {
  auto logs = test::recordLogs();
  const QString text = QString::fromStdString(test::FakeBackend::samplePayloadData().dump());
  // The shell split the object at its blanks: joining restores it.
  const auto parsed = App::tryParsePayloadData(text.split(' '));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->toJson(), test::FakeBackend::samplePayloadData());
  EXPECT_EQ(logs->linesContaining("step2 payload ").size(), 1);

  // No arguments is an ordinary start, with its own log line, and does not count as a parse error.
  EXPECT_FALSE(App::tryParsePayloadData({}));
  EXPECT_EQ(logs->linesContaining("Args is empty skip").size(), 1);

  Json noInfo = test::FakeBackend::samplePayloadData();
  noInfo.erase("terminal_info");
  // The four inputs are an object without terminal_info, an array, JSON cut short and a plain
  // flag. Each leaves one error line, which gives the count of 4 below.
  for (const QStringList& args :
       {QStringList{QString::fromStdString(noInfo.dump())}, QStringList{"[1,2]"},
        QStringList{"{\"connection\":"}, QStringList{"--flag"}}) {
    EXPECT_FALSE(App::tryParsePayloadData(args)) << args.join(' ').toStdString();
  }
  EXPECT_EQ(logs->linesContaining("Error parse args").size(), 4);
}

}  // namespace
}  // namespace gs
