#pragma once

#include "core/translate/app_translates.h"
#include "support/rest/request_base.h"

namespace gs {

struct RequestOptions {
  // A 401 while a token is held ends the login (message, tokens and start payload forgotten).
  bool isAutoCatchTokenError = true;
  // Popups for every failure; otherwise only the caller's reactions apply.
  bool isShowDefaultErrors = true;
};

namespace request_support {
void reportToCrashReporter(const ErrorObject& error);
void captureFailedRequest(const HttpClientError& error);
bool isTokenHeld();
void clearApp();
void showAlert(const std::optional<QString>& title, const QString& debugMessage);
}  // namespace request_support

// The application's request: crash reporting, failed-request capture, the expired-login
// reaction and the default error popups on top of RequestBase.
template <class T>
class Request : public RequestBase<T> {
 public:
  using typename RequestBase<T>::Details;

  explicit Request(QCoro::Task<T> call, RequestOptions options = {})
      : RequestBase<T>(std::move(call),
                       RequestExceptionMapper(toString(AppTranslates::errorUnknown))),
        options_(options),
        connectionErrorText_(toString(AppTranslates::errorConnection)),
        unknownErrorText_(toString(AppTranslates::errorUnknown)) {
    if (options.isShowDefaultErrors) registerDefaultReactions();
  }

  // The technical text of the last default reaction, shown with its popup.
  const QString& debugMessage() const { return debugMessage_; }

 protected:
  Details networkFailure(ErrorObject error) override {
    request_support::reportToCrashReporter(error);
    return RequestBase<T>::networkFailure(std::move(error));
  }

  Details apiFailure(const HttpClientError& error) override {
    request_support::captureFailedRequest(error);
    if (options_.isAutoCatchTokenError && error.response()->statusCode == 401 &&
        request_support::isTokenHeld()) {
      this->hideProgress();
      this->displayError(toString(AppTranslates::authErrorTitle));
      request_support::clearApp();
    }
    return RequestBase<T>::apiFailure(error);
  }

  Details internalFailure(ErrorObject error) override {
    request_support::reportToCrashReporter(error);
    return RequestBase<T>::internalFailure(std::move(error));
  }

 private:
  void registerDefaultReactions() {
    this->onErrorNetworkDefault([this](const ErrorObject& error) {
      debugMessage_ = error.text();
      this->displayError(connectionErrorText_);
    });
    this->onErrorApiDefault([this](const RequestException& exception) {
      debugMessage_ = errorText(exception);
      this->displayError(exception.displayText());
    });
    this->onErrorUnhandledDefault([this](const ErrorObject& error) {
      debugMessage_ = error.text();
      this->displayError(unknownErrorText_);
    });
    this->setDisplayError([this](const std::optional<QString>& text) {
      request_support::showAlert(text, debugMessage_);
    });
  }

  RequestOptions options_;
  QString connectionErrorText_;
  QString unknownErrorText_;
  QString debugMessage_;
};

}  // namespace gs
