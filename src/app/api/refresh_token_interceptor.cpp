/*
 * Handles errors of calls that a service rejected with 401. onQueuedError lets exempt errors
 * through, repeats the call at once if the held token has changed since it was sent, and otherwise
 * asks ServiceAuth for a new token first. If that fails, afterFailedRefresh compares the tokens
 * once more before it gives the original error back.
 */
#include "app/api/refresh_token_interceptor.h"

#include "app/services/service_auth.h"
#include "support/crash/crash_reporter.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"

namespace gs {

namespace {

const QString kAuthorization = QStringLiteral("Authorization");

// The header a request would carry with the token held now; none without a token.
std::optional<QString> currentAuthorization() {
  const auto& data = locate<ServiceAuth>()->authData();
  if (!data) return std::nullopt;
  return "Bearer " + data->accessToken;
}

void reportFailure(const ErrorObject& failure) {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<CrashReporter>()) return;
  try {
    registry.get<CrashReporter>()->captureException(failure.typeName(), failure.text());
  } catch (const std::exception& error) {
    logE(QStringLiteral("Crash report failed"), error);
  }
}

}  // namespace

bool RefreshTokenInterceptor::isExempt(const HttpClientError& error) {
  const auto& request = error.request();
  if (request.isExtraTrue(QStringLiteral("public")) ||
      request.isExtraTrue(QStringLiteral("ignoreTokenError"))) {
    return true;
  }
  // An error without a response has no status to judge, so a lost connection passes through like
  // any status other than 401.
  return !error.response() || error.response()->statusCode != 401;
}

QCoro::Task<ErrorResolution> RefreshTokenInterceptor::onQueuedError(HttpClientError error) {
  if (isExempt(error)) co_return ErrorResolution(std::move(error));
  const QString url = error.request().url.toString();
  logD("[RefreshTokenInterceptor] on error " + url);
  const auto held = currentAuthorization();
  // A different token now means that it was renewed after this call went out. If two calls sent
  // with token A fail, the first one renews it to B; the second finds A in its header and B held,
  // and is only repeated.
  if (held && error.request().headers.value(kAuthorization) != held) {
    logD("[RefreshTokenInterceptor] Repeat request on error, because token changed " + url);
    co_return co_await repeat(error.request(), held);
  }
  if (!held) co_return ErrorResolution(std::move(error));
  logD("[RefreshTokenInterceptor] Try refresh token on error " + url);
  std::optional<AuthData> fresh;
  // C++ forbids co_await inside a catch block, so the failure is kept here and handled after it.
  std::optional<ErrorObject> failure;
  try {
    auto refreshing = locate<ServiceAuth>()->getNewToken(false);
    fresh = co_await std::move(refreshing);
  } catch (...) {
    failure = ErrorObject(std::current_exception());
  }
  if (fresh) {
    logD("[RefreshTokenInterceptor] Repeat request after refresh token " + url);
    auto repeating = repeat(error.request(), "Bearer " + fresh->accessToken);
    co_return co_await std::move(repeating);
  }
  co_return co_await afterFailedRefresh(std::move(error), std::move(*failure));
}

QCoro::Task<ErrorResolution> RefreshTokenInterceptor::afterFailedRefresh(HttpClientError error,
                                                                         ErrorObject failure) {
  const QString url = error.request().url.toString();
  logD("[RefreshTokenInterceptor] Failed refresh token " + error.message());
  // The token may have been replaced or dropped while the refresh was awaited, so it is read
  // again.
  const auto now = currentAuthorization();
  if (now != error.request().headers.value(kAuthorization)) {
    logD(
        "[RefreshTokenInterceptor] Repeat request on error after failed refresh, because token "
        "changed " +
        url);
    co_return co_await repeat(error.request(), now);
  }
  logD("[RefreshTokenInterceptor] Failed refresh token " + url);
  if (failure.as<HttpClientError>()) {
    capture_.onError(error);
  } else {
    reportFailure(failure);
  }
  co_return ErrorResolution(std::move(error));
}

QCoro::Task<ErrorResolution> RefreshTokenInterceptor::repeat(HttpRequestOptions options,
                                                             std::optional<QString> authorization) {
  // The options are a copy of the rejected request and still carry its old header.
  if (authorization) {
    options.headers.set(kAuthorization, *authorization);
  } else {
    options.headers.remove(kAuthorization);
  }
  // An HTTP error of the repeated call replaces the original one; other exceptions leave the
  // coroutine.
  try {
    co_return ErrorResolution(co_await retryClient_->send(std::move(options)));
  } catch (const HttpClientError& repeatError) {
    co_return ErrorResolution(repeatError);
  }
}

}  // namespace gs
