/*
 * Wires the REST layer to a fake backend for each test and offers the few steps tests share.
 * SetUp() fills the Registry, and the helpers as well as the tests reach the services through
 * locate(), so they all work on the same instances. A typical test signs in, builds options with
 * terminalsRequest() and passes them to terminalsCall(), which yields a task to run or to probe.
 */
#pragma once

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/request.h"
#include "app/api/terminals_rest_client.h"
#include "app/services/service_auth.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "fake_backend.h"
#include "recorders.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "test_env.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace gs::test {

// The backend services on loopback, the storage, the REST clients and services of the display,
// and recorders for logs, crash reports and popups.
class RestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings and recorders are in place before the first locate(), so whatever is created
    // lazily from there on finds them.
    backend.applySettings();
    logs = recordLogs();
    crashes = recordCrashes();
    alerts = recordAlerts();
    auto& registry = Registry::instance();
    registry.registerLazySingleton<ToolsStorage>();
    registry.registerLazySingleton<ToolsProgressIndicator>();
    registry.registerLazySingleton<ToolsFlushbar>();
    registry.registerLazySingleton<ToolsNavigator>();
    registry.registerLazySingleton<ServiceAuth>();
    registry.registerLazySingleton<ServicePayloads>();
    registry.registerLazySingleton<ServiceTerminals>();
    registry.registerLazySingleton<AuthRestClient>();
    registry.registerLazySingleton<PayloadsRestClient>();
    registry.registerLazySingleton<TerminalsRestClient>();
    // Storage is initialised to the end here, before a test can reach a service that keeps data in
    // it.
    runTask(locate<ToolsStorage>()->init());
    root.reset(locate<ToolsProgressIndicator>()->build(new QWidget));
    // The navigator gets a plain pointer; root remains the owner of the widget.
    locate<ToolsNavigator>()->setHost(root.get());
  }

  // A terminals-service call through its client, answering the response's JSON.
  static QCoro::Task<Json> terminalsCall(HttpRequestOptions options) {
    auto sending = locate<TerminalsRestClient>()->httpClient()->send(std::move(options));
    const HttpResponse response = co_await std::move(sending);
    co_return response.jsonBody();
  }
  HttpRequestOptions terminalsRequest(const QString& method, const QString& path,
                                      HttpBody body = {}) const {
    HttpRequestOptions options;
    options.method = method;
    // The two parts are joined as they are, so path has to begin with a slash.
    options.url = QUrl(backend.terminals.baseUrl() + path);
    options.body = std::move(body);
    return options;
  }
  // Holds a token issued by the auth server, as after an earlier sign-in.
  AuthData signIn() {
    // The backend issues the token itself, so it accepts it until expireTokens() is called, and
    // this does not count as a token request.
    AuthData data = AuthData::fromJson(backend.issueToken());
    locate<ServiceAuth>()->setAuthData(data);
    return data;
  }
  void holdPayload() {
    locate<ServicePayloads>()->setData(RootPayload::fromJson(FakeBackend::sampleRootPayload()));
  }

  FakeBackend backend;
  std::shared_ptr<RecordingLogOutput> logs;
  std::shared_ptr<RecordingCrashReporter> crashes;
  std::shared_ptr<RecordingAlertPresenter> alerts;
  // Declared last and therefore destroyed first, before the recorders and the backend.
  std::unique_ptr<QWidget> root;
};

}  // namespace gs::test
