/*
 * Checks how connect, task and broker records are read from JSON and written back, and how the
 * terminals service uses the connect response it holds. Results of toJson() are mostly compared as
 * dumped text, so the order of the keys counts along with the values. The service tests put a
 * response or a start payload in place with the fixture's holdConnectData() and holdPayload(),
 * then look at the pin, the attributes and the recorded log lines.
 */
#include "app/models/rabbit_message.h"
#include "link_fixture.h"
#include "support/settings/settings.h"

namespace gs {
namespace {

using test::FakeJson;

class ConnectRecordsTest : public test::LinkFixture {
 protected:
  std::shared_ptr<ServiceTerminals> terminals() { return locate<ServiceTerminals>(); }
  // Builds the data anew on each call, so a change such as holdPayload() shows up in the next
  // result. The keys come back in their sending order, and comparing the lists checks that order
  // too.
  QStringList attributeKeys() {
    const ConnectData data = test::runTask(terminals()->buildConnectData());
    QStringList keys;
    for (const Attribute& attribute : data.attributes) keys << attribute.key;
    return keys;
  }
};

TEST_F(ConnectRecordsTest, ConnectResponseIsStrictKeepsKeyOrderAndCutsTheNumber) {
  const ConnectResponse response = ConnectResponse::fromJson(connectResponseJson());
  // The fixture sends 3.7, which is cut to 3 and not rounded to 4.
  EXPECT_EQ(response.number, 3);
  FakeJson expected = connectResponseJson();
  expected["number"] = 3;
  EXPECT_EQ(response.toJson().dump(), expected.dump());

  // Removes one required key at a time from a fresh copy, so each failure can come only from the
  // key that is missing.
  for (const char* key : {"id", "number", "rabbit_mq_config", "config", "attributes", "tasks"}) {
    FakeJson missing = connectResponseJson();
    missing.erase(key);
    EXPECT_THROW(ConnectResponse::fromJson(missing), FormatError) << key;
  }
  FakeJson numericPort = connectResponseJson();
  // The port travels as text, "5672". The same value as a number is refused instead of being
  // converted.
  numericPort["rabbit_mq_config"]["port"] = 5672;
  EXPECT_THROW(ConnectResponse::fromJson(numericPort), FormatError);
  // Uses try and catch because the message has to be examined: it must report the wrong type
  // without quoting the password. FAIL() covers the case where nothing is thrown.
  try {
    FakeJson badPassword = connectResponseJson();
    badPassword["rabbit_mq_config"]["password"] = 12345678;
    ConnectResponse::fromJson(badPassword);
    FAIL();
  } catch (const FormatError& error) {
    EXPECT_FALSE(error.message().contains("12345678"));
  }

  // The config object is required, but data inside it may be null. It is then read as absent and
  // left out on writing, which gives an empty object.
  const ConnectResponse withoutData = ConnectResponse::fromJson(connectResponseJson(FakeJson{{"data", nullptr}}));
  EXPECT_FALSE(withoutData.config.data);
  EXPECT_EQ(withoutData.config.toJson().dump(), "{}");
}

TEST_F(ConnectRecordsTest, KeptResponseIsLoggedMaskedAndGivesThePin) {
  // The current base address is passed in again, so that loading the default pin leaves the
  // address as it was.
  Settings::instance().loadJson({{"terminals_base_url", Settings::instance().terminalsBaseUrl().toStdString()},
                                 {"default_settings_pin", "1111"}});
  EXPECT_EQ(terminals()->getSettingsPin(), "1111");
  holdConnectData();
  // The pin of the held response, 4321, goes before the default 1111. A response whose config has
  // no data brings the default back, as the last check shows.
  EXPECT_EQ(terminals()->getSettingsPin(), "4321");
  EXPECT_EQ(countLines(R"(Вызван {"id":"conn-1","number":3,"rabbit_mq_config":{"user":"gs","password":"********")"), 1);
  EXPECT_EQ(countLines(R"("settings_pin":"********")"), 1);
  for (const QString& line : logs->lines()) {
    EXPECT_FALSE(line.contains("broker-secret") || line.contains("4321")) << line.toStdString();
  }
  terminals()->setData(ConnectResponse::fromJson(connectResponseJson(FakeJson::object())));
  EXPECT_EQ(terminals()->getSettingsPin(), "1111");
}

TEST_F(ConnectRecordsTest, AttributesLeaveOutEmptyValuesAndFollowTheStartPayload) {
  const QString version = QStringLiteral("App.guest-screen-app.Version");
  // Without a start payload only the three device attributes are sent; the six that follow
  // holdPayload() depend on it and are left out, not sent empty.
  EXPECT_EQ(attributeKeys(), (QStringList{"Device.os", version, "Device.DeviceGuid"}));
  holdPayload();
  EXPECT_EQ(attributeKeys(),
            (QStringList{"Device.os", version, "Device.DeviceGuid",
                         "Iiko.Restaurant.Address", "Iiko.Restaurant.CompanyName", "Iiko.Restaurant.Name",
                         "Iiko.Terminal.Name", "Iiko.Terminal.Group.Id", "Iiko.Terminal.Group.Name"}));
  const ConnectData data = test::runTask(terminals()->buildConnectData());
  EXPECT_EQ(data.toJson()["attributes"][0].dump(), R"({"key":"Device.os","value":"windows"})");
  // The indexes follow the key order checked above: 2 is Device.DeviceGuid, which carries the
  // terminal id, and 3 is the first attribute taken from the start payload.
  EXPECT_EQ(data.attributes[2].value, terminals()->terminalId());
  EXPECT_EQ(data.attributes[3].value, "ул. Ленина, 1");
}

TEST_F(ConnectRecordsTest, TaskAndBrokerRecordsKeepTheirWireForm) {
  // Covers two changes made on the way through: 60.9 is cut to 60, and the null result is missing
  // from the written text. A status of 0 is a real value and stays.
  const FakeJson taskJson{{"id", "task-1"}, {"terminal_id", "pos"}, {"component_key", "iiko-plugin"},
                          {"relative_expiration", 60.9}, {"method", "guest_screen_subscribe"},
                          {"status", 0}, {"result", nullptr}, {"updated_at", "u"}, {"created_at", "c"}};
  const TaskResponse task = TaskResponse::fromJson(taskJson);
  EXPECT_EQ(task.relativeExpiration, 60);
  EXPECT_EQ(task.toJson().dump(),
            R"({"id":"task-1","terminal_id":"pos","component_key":"iiko-plugin","relative_expiration":60,)"
            R"("method":"guest_screen_subscribe","status":0,"updated_at":"u","created_at":"c"})");
  EXPECT_EQ(FailedSubscribeError().text(), R"(FailedSubscribeError: "Subscribe task was not confirmed")");

  // A null id becomes an empty string, while a missing creation time stays absent and is not
  // written out. A creation time that cannot be read is an error, not an absent one.
  const CreateTaskData bare = CreateTaskData::fromJson(FakeJson{{"payload", FakeJson::object()}, {"id", nullptr}});
  EXPECT_EQ(bare.id, "");
  EXPECT_FALSE(bare.createdAt);
  EXPECT_EQ(bare.toJson().contains("created_at"), false);
  EXPECT_THROW(CreateTaskData::fromJson(FakeJson{{"payload", FakeJson::object()}, {"created_at", "yesterday"}}),
               FormatError);
  // A message with a method that neither check recognises is still accepted, and its data is
  // written back unchanged.
  const RabbitMessage other = RabbitMessage::fromJson(FakeJson{{"method", "ping"}, {"data", {{"x", 1}}}});
  EXPECT_FALSE(other.isConfigUpdate() || other.isGsUpdateContext());
  EXPECT_EQ(other.toJson().dump(), R"({"method":"ping","data":{"x":1}})");
}

}  // namespace
}  // namespace gs
