/*
 * Answers the display's HTTP calls and turns them into two events for the owner. A connect request
 * reports the display's terminal id through onConnect_ and returns the broker settings; a posted
 * task reports the subscribing display through onSubscribe_ and is returned as confirmed. Both
 * callbacks run inside the request handler, before the answer is built, so their work precedes
 * whatever the display does with the reply. The settings and the start payload that point a
 * display here come from the same services and constants.
 */
#include "sim_backend.h"

#include "support/timers/clock.h"

#include <QDateTime>
#include <QUuid>

namespace gs::sim {

namespace {

const QString kConnectPath = QStringLiteral("/api/v1/terminals/*/components/guest-screen-app/connect");
const QString kTaskPath = QStringLiteral("/api/v1/terminals/*/components/*/tasks");

std::string nowText() { return clock().now().toUTC().toString(Qt::ISODateWithMs).toStdString(); }

// Echoes the method, payload and expiration of the request, with 60, an empty method and an empty
// object where the body lacks them. The terminal and component are the simulated POS's, whatever
// the request path named.
test::FakeJson confirmedTask(const std::string& id, const test::FakeJson& body) {
  return test::FakeJson{{"id", id},
                        {"terminal_id", SimBackend::kPosTerminalId.toStdString()},
                        {"component_key", SimBackend::kPosComponent.toStdString()},
                        {"relative_expiration", body.value("relative_expiration", 60)},
                        {"method", body.value("method", "")},
                        {"payload", body.value("payload", test::FakeJson::object())},
                        {"status", 1},
                        {"updated_at", nowText()},
                        {"created_at", nowText()}};
}

}  // namespace

SimBackend::SimBackend(BrokerAddress broker, DisplayListener onConnect, DisplayListener onSubscribe)
    : broker_(std::move(broker)), onConnect_(std::move(onConnect)), onSubscribe_(std::move(onSubscribe)) {
  // The handlers capture this, so the object has to stay at its address for as long as the
  // services can receive requests.
  services_.terminals.route("PUT", kConnectPath, [this](const auto& request) { return connect(request); });
  services_.terminals.route("POST", kTaskPath, [this](const auto& request) { return createTask(request); });
  services_.terminals.route("GET", QStringLiteral("/api/v1/tasks/*"), [](const auto& request) {
    return test::FakeResponse::json(confirmedTask(request.path.section(u'/', -1).toStdString(), {}));
  });
  // The pairing code leads to the same payload that startPayload gives for the command line, so
  // both ways of starting end at the same POS terminal.
  services_.addPayload(kPairingCode, test::FakeJson{{"seconds_left", 300}, {"payload", startPayload()}});
}

test::FakeResponse SimBackend::connect(const test::RecordedRequest& request) {
  // The leading slash makes section 0 empty: in "/api/v1/terminals/T1/components/..." the sections
  // are "", "api", "v1", "terminals" and, as number 4, "T1".
  const QString terminalId = request.path.section(u'/', 4, 4);
  // Runs before the reply hands out the broker settings, so the listener can prepare the queue
  // before the display knows where to connect.
  onConnect_(terminalId);
  return test::FakeResponse::json(
      {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
       {"number", 1},
       {"rabbit_mq_config",
        {{"user", broker_.user.toStdString()},
         {"password", broker_.password.toStdString()},
         {"vhost", broker_.vhost.toStdString()},
         {"host", broker_.host.toStdString()},
         {"port", std::to_string(broker_.port)}}},
       {"config", {{"data", {{"session_timeout_minutes", 180}, {"settings_pin", kDefaultPin.toStdString()}}}}},
       {"attributes", request.json().value("attributes", test::FakeJson::array())},
       {"tasks", test::FakeJson::array()}});
}

test::FakeResponse SimBackend::createTask(const test::RecordedRequest& request) {
  const test::FakeJson body = request.json();
  // The subscriber is named inside the task's payload; the terminal id in the path is not
  // consulted. If it is missing, the listener gets an empty id.
  const std::string displayId = body.value("payload", test::FakeJson::object()).value("terminal_id", "");
  onSubscribe_(QString::fromStdString(displayId));
  return test::FakeResponse::json(
      confirmedTask(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(), body));
}

test::FakeJson SimBackend::displaySettings() const {
  return {{"auth_base_url", services_.auth.baseUrl().toStdString()},
          {"terminals_base_url", services_.terminals.baseUrl().toStdString()},
          {"payloads_base_url", services_.payloads.baseUrl().toStdString()},
          {"auth_client_password", test::FakeBackend::kClientPassword.toStdString()},
          {"log_service_url", services_.logs.baseUrl().toStdString()},
          {"log_service_user", test::FakeBackend::kLogUser.toStdString()},
          {"log_service_password", test::FakeBackend::kLogPassword.toStdString()},
          {"default_settings_pin", kDefaultPin.toStdString()}};
}

test::FakeJson SimBackend::startPayload() {
  test::FakeJson payload = test::FakeBackend::samplePayloadData();
  // Replaces the sample's whole connection object, so that the display addresses its tasks to the
  // simulated POS.
  payload["connection"] = {{"terminal_id", kPosTerminalId.toStdString()},
                           {"component_name", kPosComponent.toStdString()}};
  return payload;
}

}  // namespace gs::sim
