/*
 * Tests the application's HTTP clients end to end: the interceptor chain of each one, the headers
 * and log lines it produces, and the limits on time, size and unencrypted addresses. Calls go to
 * fake servers from the fixture or to bare TCP servers that misbehave on purpose. Where time
 * matters, virtual time is installed before the call, the test waits for real network traffic, and
 * only then moves the clock to just before and exactly onto the limit. Wrapping a call in
 * `Request` turns its failure into `ResponseDetails`; a directly awaited one throws.
 */
#include "app/api/api_http_clients.h"
#include "app/api/refresh_token_interceptor.h"
#include "core/services/service_drovik_debug.h"
#include "rest_fixture.h"
#include "support/rest/cleartext_guard_interceptor.h"
#include "support/rest/compact_log_interceptor.h"
#include "support/rest/crash_capture_interceptor.h"
#include "support/rest/request_configure_interceptor.h"
#include "support/rest/request_slowdown.h"
#include "virtual_time.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::FakeBackend;
using test::FakeResponse;
using test::TaskProbe;

const QString kConfig = QStringLiteral("/api/v1/config");

class HttpClients : public test::RestFixture {
 protected:
  // The slowdown rule is static and outlives a test, so it is switched off here; otherwise later
  // tests would have matching requests delayed.
  void TearDown() override { RequestSlowdown::configure(false, {}, {}); }
};

// Reduces a client's chain to short names in running order. An interceptor of another type appears
// as "other" and is not skipped, so adding one changes the list and fails the comparison.
QStringList interceptorKinds(const HttpClient& client) {
  QStringList kinds;
  // The cast is for access to the list alone; nothing in the client is changed.
  for (const auto& step : const_cast<HttpClient&>(client).interceptors()) {
    const Interceptor& ref = *step;
    if (dynamic_cast<const CrashCaptureInterceptor*>(&ref))
      kinds << "crash";
    else if (dynamic_cast<const CleartextGuardInterceptor*>(&ref))
      kinds << "guard";
    else if (dynamic_cast<const RefreshTokenInterceptor*>(&ref))
      kinds << "refresh";
    else if (dynamic_cast<const RequestConfigureInterceptor*>(&ref))
      kinds << "configure";
    else if (dynamic_cast<const CompactLogInterceptor*>(&ref))
      kinds << "log";
    else
      kinds << "other";
  }
  return kinds;
}

// The order is part of the behaviour: `guard` stands before `log`, so a refused request leaves no
// request line. The place of `refresh` differs, last for terminals but ahead of `configure` for
// payloads, and the `auth` and `retry` clients have none.
TEST_F(HttpClients, EachClientHasItsInterceptorsInOrder) {
  EXPECT_EQ(interceptorKinds(*ApiHttpClients::auth()),
            (QStringList{"crash", "guard", "configure", "log"}));
  EXPECT_EQ(interceptorKinds(*ApiHttpClients::terminals()),
            (QStringList{"crash", "guard", "configure", "log", "refresh"}));
  EXPECT_EQ(interceptorKinds(*ApiHttpClients::payloads()),
            (QStringList{"crash", "guard", "refresh", "configure", "log"}));
  EXPECT_EQ(interceptorKinds(*ApiHttpClients::retry()),
            (QStringList{"crash", "guard", "configure", "log"}));
  for (const auto& client : {ApiHttpClients::auth(), ApiHttpClients::terminals(),
                             ApiHttpClients::payloads(), ApiHttpClients::retry()}) {
    EXPECT_EQ(client->limits().connect, 30s);
    EXPECT_EQ(client->limits().send, 30s);
    EXPECT_EQ(client->limits().receive, 30s);
    EXPECT_EQ(client->limits().total, 60s);
  }
  EXPECT_EQ(ApiHttpClients::auth()->limits().maxBodyBytes, 64 * 1024);
  EXPECT_EQ(ApiHttpClients::terminals()->limits().maxBodyBytes, 1024 * 1024);
  EXPECT_EQ(ApiHttpClients::payloads()->limits().maxBodyBytes, 1024 * 1024);
}

TEST_F(HttpClients, BearerHeaderOnlyWithATokenAndWithoutNotAuth) {
  // Without an authorizer the server also answers requests that carry no token, so the missing
  // header can be observed.
  backend.terminals.setAuthorizer({});
  backend.terminals.respond("GET", kConfig, FakeResponse::json({{"ok", 1}}));
  // Returns the header as the server received it, not as the client meant to send it; an absent
  // header reads as empty.
  auto send = [&](QVariantMap extra) {
    auto options = terminalsRequest("GET", kConfig);
    options.extra = std::move(extra);
    test::runTask(terminalsCall(std::move(options)));
    return backend.terminals.requests().back().header("Authorization");
  };
  EXPECT_EQ(send({}), "");
  const AuthData data = signIn();
  EXPECT_EQ(send({}), "Bearer " + data.accessToken);
  // The presence of the key `not_auth` is what counts, not its value: even `false` keeps the token
  // out, although the user is signed in.
  EXPECT_EQ(send({{"not_auth", false}}), "");
}

TEST_F(HttpClients, CompactLogWritesOneLinePerRequestAndResponse) {
  signIn();
  backend.addPayload("A1", FakeBackend::sampleRootPayload());
  const RootPayload root = test::runTask(locate<PayloadsRestClient>()->getPayload("A1"));
  EXPECT_EQ(root.payload.connection.terminalId, "pos-terminal-7");
  const QString url = backend.payloads.baseUrl() + "/api/v1/payload/A1";
  const QStringList lines = logs->linesContaining("Request ");
  // One line out and one line back; signing in adds none that match. The token shows as `***`, and
  // a request without a body is logged as `null`.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains("[I] Request => [GET " + url +
                                "] headers[{Authorization: ***}] data[null]"))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains("[I] Request <= [GET " + url + "] code[200] headers["))
      << lines[1].toStdString();
  EXPECT_TRUE(lines[1].contains("data[{\"seconds_left\":300,")) << lines[1].toStdString();
}

TEST_F(HttpClients, PayloadCodesStayOnePathSegment) {
  signIn();
  // The code is percent-encoded as a whole: each "/" becomes %2F and "?" becomes %3F. It can then
  // neither climb out of the payload path nor start a query, and the server simply finds no such
  // payload.
  Request<RootPayload> request(locate<PayloadsRestClient>()->getPayload("../../terminals/x?y"));
  const auto details = test::runTask(request.send());
  EXPECT_EQ(details.requestException->response().statusCode, 404);
  EXPECT_EQ(details.requestException->displayText(), "Payload not found");
  EXPECT_EQ(backend.payloads.requests().back().path, "/api/v1/payload/..%2F..%2Fterminals%2Fx%3Fy");
  EXPECT_EQ(backend.payloads.requests().back().query, "");
}

TEST_F(HttpClients, SlowdownDelaysMatchingResponsesOnly) {
  auto& time = test::VirtualTime::install();
  signIn();
  backend.addPayload("A1", FakeBackend::sampleRootPayload());
  backend.terminals.respond("GET", kConfig, FakeResponse::json({{"ok", 1}}));
  // The address part is matched without regard to case, so "PAYLOAD/a1" fits "/api/v1/payload/A1".
  // The delay is a string of milliseconds.
  RequestSlowdown::configure(true, "PAYLOAD/a1", "3000");

  TaskProbe<RootPayload> slowed(locate<PayloadsRestClient>()->getPayload("A1"));
  // Wait for the slowdown line before moving the clock; time advanced before the answer has come
  // in would not count towards its delay.
  ASSERT_TRUE(test::runUntil([&] { return !logs->linesContaining("Запрос замедлен!").isEmpty(); }));
  test::runTask(terminalsCall(terminalsRequest("GET", kConfig)));  // not matching: not delayed
  time.advance(2999ms);
  EXPECT_FALSE(slowed.done());
  time.advance(1ms);
  ASSERT_TRUE(test::runUntil([&] { return slowed.done(); }));
  const QStringList slowLines = logs->linesContaining("Запрос замедлен!");
  ASSERT_EQ(slowLines.size(), 1);
  EXPECT_TRUE(slowLines[0].contains("[E] Request != [GET " + backend.payloads.baseUrl() +
                                    "/api/v1/payload/A1] headers["));

  // A delay of 0 behaves as no slowdown: the call ends without the clock moving, and the count of
  // slowdown lines stays at 1.
  RequestSlowdown::configure(true, "payload", "0");
  test::runTask(locate<PayloadsRestClient>()->getPayload("A1"));
  EXPECT_EQ(logs->linesContaining("Запрос замедлен!").size(), 1);
}

// The developer screen's switches put the rule in force for every client of the application.
TEST_F(HttpClients, DeveloperSlowdownSwitchesDelayMatchingRequestsByTheStoredMilliseconds) {
  auto& time = test::VirtualTime::install();
  Registry::instance().registerLazySingleton<ServiceDrovikDebug>();
  signIn();
  backend.addPayload("A1", FakeBackend::sampleRootPayload());
  backend.terminals.respond("GET", kConfig, FakeResponse::json({{"ok", 1}}));
  auto debug = locate<ServiceDrovikDebug>();
  // Address and delay are stored first and the switch comes last, so the rule is complete when it
  // takes effect.
  debug->setSlowRequestsUrl("/payload/");
  debug->setSlowRequestsMs("1200");
  debug->setSlowRequests(true);

  TaskProbe<RootPayload> slowed(locate<PayloadsRestClient>()->getPayload("A1"));
  TaskProbe<Json> other(terminalsCall(terminalsRequest("GET", kConfig)));
  // The second call started later but ends first, while the clock stands still: the delay holds
  // back the matching request and not the client traffic as a whole.
  ASSERT_TRUE(test::runUntil([&] {
    return other.done() && !logs->linesContaining("Запрос замедлен!").isEmpty();
  }));
  EXPECT_FALSE(slowed.done());
  time.advance(1199ms);
  // Gives pending events a chance to run, so a call that ended too early would be noticed by the
  // next check.
  QCoreApplication::processEvents();
  EXPECT_FALSE(slowed.done());
  time.advance(1ms);
  ASSERT_TRUE(test::runUntil([&] { return slowed.done(); }));
  EXPECT_EQ(slowed.result().payload.connection.terminalId, "pos-terminal-7");

  debug->setSlowRequests(false);
  // Switching off lifts the rule at once for the address that was delayed before, while the stored
  // values remain for the next time.
  EXPECT_FALSE(RequestSlowdown::appliesTo(QUrl(backend.payloads.baseUrl() + "/api/v1/payload/A1")));
  EXPECT_EQ(debug->getSlowRequestsMs(), "1200") << "the values stay stored";
}

TEST_F(HttpClients, AServerThatNeverAnswersEndsAfterThirtySeconds) {
  auto& time = test::VirtualTime::install();
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  std::vector<QTcpSocket*> accepted;
  QObject::connect(&silent, &QTcpServer::newConnection,
                   [&] { accepted.push_back(silent.nextPendingConnection()); });
  auto options = terminalsRequest("GET", kConfig);
  // Only the port is replaced: the request is otherwise an ordinary one for the terminals service.
  options.url.setPort(silent.serverPort());
  Request<Json> request(terminalsCall(options));
  TaskProbe<ResponseDetails<Json>> probe(request.send());
  // Bytes waiting on the accepted socket prove that the connection stands and the request has
  // arrived, so what runs out is the wait for an answer. It is still reported as
  // `connectionTimeout`, whose message covers both cases.
  ASSERT_TRUE(
      test::runUntil([&] { return !accepted.empty() && accepted[0]->bytesAvailable() > 0; }));
  time.advance(29999ms);
  EXPECT_FALSE(probe.done());
  time.advance(1ms);
  ASSERT_TRUE(test::runUntil([&] { return probe.done(); }));
  const auto details = probe.result();
  ASSERT_TRUE(details.networkError);
  EXPECT_EQ(details.networkError->as<HttpClientError>()->type(), HttpErrorType::connectionTimeout);
  EXPECT_EQ(alerts->titles(), QStringList{"Не удалось подключиться к интернету"});
  EXPECT_EQ(logs->linesContaining(
                    "Exception [connectionTimeout] [No connection or answer within 30000 ms]")
                .size(),
            1);
}

// A peer that sends a byte now and then restarts the receive limit every time; the total limit
// still ends the call.
TEST_F(HttpClients, APeerThatTricklesItsAnswerIsCutOffAtTheTotalLimit) {
  auto& time = test::VirtualTime::install();
  QTcpServer trickling;
  ASSERT_TRUE(trickling.listen(QHostAddress::LocalHost));
  QTcpSocket* peer = nullptr;
  QObject::connect(&trickling, &QTcpServer::newConnection,
                   [&] { peer = trickling.nextPendingConnection(); });
  auto options = terminalsRequest("GET", kConfig);
  options.url.setPort(trickling.serverPort());
  Request<Json> request(terminalsCall(options));
  TaskProbe<ResponseDetails<Json>> probe(request.send());
  ASSERT_TRUE(test::runUntil([&] { return peer && peer->bytesAvailable() > 0; }));
  // The headers promise 100 bytes, but the loop sends at most three, so the answer can never
  // complete by itself.
  peer->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n");
  // Three rounds of 20 s reach the total limit of 60 s. Each gap is shorter than the receive limit
  // of 30 s, so that limit alone would never end the call.
  for (int second = 0; second < 60 && !probe.done(); second += 20) {
    peer->write("{");
    peer->flush();
    // The condition never holds, so this runs the event loop for 50 ms of real time. The byte must
    // reach the client before the clock moves; otherwise two gaps would add up to 40 s and the
    // receive limit would strike first.
    test::runUntil([] { return false; }, 50ms);
    time.advance(20s);
  }
  ASSERT_TRUE(test::runUntil([&] { return probe.done(); }));
  const auto details = probe.result();
  ASSERT_TRUE(details.networkError);
  EXPECT_EQ(details.networkError->as<HttpClientError>()->type(), HttpErrorType::receiveTimeout);
  EXPECT_EQ(logs->linesContaining("[No complete answer within 60000 ms]").size(), 1);
}

TEST_F(HttpClients, AnAnswerOverTheBodyLimitIsANetworkFailure) {
  const qint64 limit = ApiHttpClients::terminals()->limits().maxBodyBytes;
  backend.terminals.setAuthorizer({});
  // Tests both sides of the boundary: a body of exactly the limit is accepted, one byte more is
  // refused.
  for (const qint64 size : {limit, limit + 1}) {
    SCOPED_TRACE(size);
    backend.terminals.respond("GET", kConfig,
                              FakeResponse::text(QByteArray(size, 'x'), 200));
    const auto client = locate<TerminalsRestClient>()->httpClient();
    try {
      // Sent on the client directly, so the error arrives as an exception. The size checks in both
      // branches catch the wrong outcome either way: a large body accepted or a permitted one
      // refused.
      const HttpResponse response = test::runTask(client->send(terminalsRequest("GET", kConfig)));
      EXPECT_EQ(size, limit) << "a body over the limit is refused";
      EXPECT_EQ(std::get<QString>(response.body).size(), limit);
    } catch (const HttpClientError& error) {
      EXPECT_EQ(size, limit + 1) << error.message().toStdString();
      EXPECT_FALSE(error.response()) << "no response: a network failure";
      EXPECT_EQ(error.detail(), QStringLiteral("The answer is larger than %1 bytes").arg(limit));
    }
  }
}

// Tokens and passwords never travel in clear to another machine: the call fails before it is
// sent, as a network failure, with one line naming the address.
TEST_F(HttpClients, PlainHttpToAnotherMachineIsRefused) {
  // Loopback may use plain HTTP: the whole 127 range, "localhost" in any case and the IPv6 form,
  // with or without a port. HTTPS passes for another host. The scheme is compared without regard
  // to case, and a name that merely begins with "localhost" counts as another machine.
  EXPECT_FALSE(CleartextGuardInterceptor::isRefused(QUrl("http://127.0.0.1:8080/a")));
  EXPECT_FALSE(CleartextGuardInterceptor::isRefused(QUrl("http://127.8.0.1/a")));
  EXPECT_FALSE(CleartextGuardInterceptor::isRefused(QUrl("http://LOCALHOST/a")));
  EXPECT_FALSE(CleartextGuardInterceptor::isRefused(QUrl("http://[::1]:80/a")));
  EXPECT_FALSE(CleartextGuardInterceptor::isRefused(QUrl("https://pos.example/a")));
  EXPECT_TRUE(CleartextGuardInterceptor::isRefused(QUrl("http://pos.example/a")));
  EXPECT_TRUE(CleartextGuardInterceptor::isRefused(QUrl("HTTP://192.168.1.20/a")));
  EXPECT_TRUE(CleartextGuardInterceptor::isRefused(QUrl("http://localhost.example/a")));

  // Signing in first means there is a real token that could leak; the loop at the end looks for it
  // in each log line.
  const AuthData data = signIn();
  auto options = terminalsRequest("GET", kConfig);
  options.url = QUrl("http://192.0.2.10/api/v1/config?token=q");
  Request<Json> request(terminalsCall(options));
  const auto details = test::runTask(request.send());
  ASSERT_TRUE(details.networkError);
  EXPECT_EQ(details.networkError->as<HttpClientError>()->type(), HttpErrorType::connectionError);
  EXPECT_EQ(alerts->titles(), QStringList{"Не удалось подключиться к интернету"});
  // The colon directly after the path shows that the query, which may hold a secret, is left out
  // of the logged address.
  const QStringList refused =
      logs->linesContaining("[connectionError] [Refused GET http://192.0.2.10/api/v1/config:");
  ASSERT_EQ(refused.size(), 1) << logs->lines().join('\n').toStdString();
  EXPECT_TRUE(refused[0].contains("credentials would travel in clear"));
  EXPECT_TRUE(logs->linesContaining("Request =>").isEmpty()) << "nothing was sent";
  for (const QString& line : logs->lines()) {
    EXPECT_FALSE(line.contains(data.accessToken)) << line.toStdString();
  }
}

}  // namespace
}  // namespace gs
