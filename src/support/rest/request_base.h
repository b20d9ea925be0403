/*
 * Drives one call from its start to a sorted outcome. Callbacks and reactions are registered
 * first; send() then shows the overlay if asked, awaits the call, lets execute() turn the result
 * into details, hides the overlay and has notify() run what was registered. Subclasses can change
 * how each kind of failure becomes details. cancel() may cut in while send() is waiting, and the
 * two share the cancel flag and the overlay key.
 */
#pragma once

#include "support/rest/cancelable_call.h"
#include "support/rest/error_executor.h"
#include "support/rest/request_exception_mapper.h"
#include "support/rest/response_details.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gs {

namespace request_detail {
std::optional<int> showProgressEntry(bool isCancelable, std::function<void()> onCancel);
void hideProgressEntry(int key);
void showBarError(const std::optional<QString>& text);
void logInternalError(const ErrorObject& error);
void logCallbackFailure(const std::exception& error);
}  // namespace request_detail

// One backend call: waits for the call already started by a REST client, optionally under the
// progress overlay, sorts a failure into network, API or internal, runs the registered
// callbacks and reactions, and returns the outcome. send() never throws. Used once.
template <class T>
class RequestBase {
 public:
  using DisplayError = std::function<void(const std::optional<QString>&)>;
  using Details = ResponseDetails<T>;

  RequestBase(QCoro::Task<T> call, RequestExceptionMapper mapper)
      : call_(std::move(call)), mapper_(std::move(mapper)) {}
  virtual ~RequestBase() = default;
  RequestBase(const RequestBase&) = delete;
  RequestBase& operator=(const RequestBase&) = delete;

  // Registering appends and never replaces, so callbacks of one kind run in the order they were
  // added. Register before send(), as the lists are read while it runs.
  RequestBase& onResponse(std::function<void(const T&)> callback) {
    onResponse_.push_back(std::move(callback));
    return *this;
  }
  RequestBase& onFinish(std::function<void(const Details&)> callback) {
    onFinish_.push_back(std::move(callback));
    return *this;
  }
  RequestBase& onFinishWithError(std::function<void(const Details&)> callback) {
    onFinishWithError_.push_back(std::move(callback));
    return *this;
  }
  RequestBase& onShowProgress(std::function<void()> callback) {
    onShowProgress_.push_back(std::move(callback));
    return *this;
  }
  RequestBase& onHideProgress(std::function<void()> callback) {
    onHideProgress_.push_back(std::move(callback));
    return *this;
  }
  // A reaction to a 404 answer; it replaces the default API reaction.
  RequestBase& onErrorApi(std::function<void(const RequestException&)> handler) {
    apiReactions_.push_back({404, false, std::move(handler)});
    return *this;
  }
  RequestBase& onErrorApiDefault(std::function<void(const RequestException&)> handler) {
    // No status is given and the default flag is set: this reaction is not tied to one answer,
    // unlike the 404 entry above.
    apiReactions_.push_back({std::nullopt, true, std::move(handler)});
    return *this;
  }
  RequestBase& onErrorNetworkDefault(std::function<void(const ErrorObject&)> handler) {
    networkReactions_.push_back({std::nullopt, true, std::move(handler)});
    return *this;
  }
  RequestBase& onErrorUnhandledDefault(std::function<void(const ErrorObject&)> handler) {
    unhandledReactions_.push_back({std::nullopt, true, std::move(handler)});
    return *this;
  }
  RequestBase& withProgressDialog() {
    withProgress_ = true;
    isCancelable_ = true;
    return *this;
  }

  QCoro::Task<Details> send() {
    isCanceled_ = false;
    // A second send() gets an error outcome without touching the call or running a callback.
    if (sent_)
      co_return Details::ofMessage(ErrorObject::of(StateError("A request is sent only once")));
    sent_ = true;
    if (withProgress_) showProgress();
    // A failed call does not throw here: its exception arrives inside the outcome, and execute()
    // sorts it.
    auto outcome = co_await call_;
    // Returns before hideProgress() and notify(): cancel() has already hidden the overlay, and a
    // cancelled request reports to no callback.
    if (isCanceled_ || outcome.canceled)
      co_return Details::ofMessage(ErrorObject::of(RequestCanceledError()));
    Details details = execute(std::move(outcome));
    // Done before notify(), so that callbacks which show something of their own do not meet this
    // request's overlay.
    hideProgress();
    // A std::exception from one callback skips those after it in notify(), but the caller still
    // gets the outcome.
    try {
      notify(details);
    } catch (const std::exception& error) {
      request_detail::logCallbackFailure(error);
    }
    co_return details;
  }

  // Ends a running send() at once with the "Was Skip" outcome; no callback runs.
  void cancel() {
    hideProgress();
    // Must be set before the call is cancelled, because a send() resumed from there tests it.
    isCanceled_ = true;
    call_.cancel();  // last: it may resume send() and end this request's life
  }

  void displayError(const std::optional<QString>& text) { displayError_(text); }

  bool isCanceled() const { return isCanceled_; }
  std::optional<int> progressKey() const { return progressKey_; }

 protected:
  void setDisplayError(DisplayError display) { displayError_ = std::move(display); }
  const RequestExceptionMapper& mapper() const { return mapper_; }

  void hideProgress() {
    // The key is emptied before the overlay is called, so an entry is hidden once: with key 7, the
    // first pass hides 7 and a second finds none. The hide callbacks run on each pass, with or
    // without an entry.
    if (progressKey_) request_detail::hideProgressEntry(*std::exchange(progressKey_, std::nullopt));
    for (const auto& callback : onHideProgress_) callback();
  }

  virtual Details networkFailure(ErrorObject error) {
    return Details::ofNetworkError(std::move(error));
  }
  // Needs an error that has a response; execute() checks this before calling. The mapper may throw
  // FormatError, which execute() turns into an internal failure.
  virtual Details apiFailure(const HttpClientError& error) {
    return Details::ofRequestException(mapper_.instanceException(*error.response()));
  }
  virtual Details internalFailure(ErrorObject error) {
    request_detail::logInternalError(error);
    return Details::ofMessage(std::move(error));
  }

 private:
  void showProgress() {
    if (progressKey_) request_detail::hideProgressEntry(*std::exchange(progressKey_, std::nullopt));
    if (withProgress_) {
      // The overlay may keep its cancel callback longer than this request lives. The weak pointer
      // expires with the request, so a late press does nothing.
      progressKey_ =
          request_detail::showProgressEntry(isCancelable_, [alive = std::weak_ptr(alive_)] {
            if (auto self = alive.lock()) (*self)->cancel();
          });
    }
    for (const auto& callback : onShowProgress_) callback();
  }

  // The inner try sorts the call's own exception. The outer one catches what is thrown during the
  // sorting, such as a FormatError from the mapper, and makes it an internal failure.
  Details execute(typename CancelableCall<T>::Outcome outcome) {
    try {
      if (!outcome.error) return Details::success(std::move(*outcome.value));
      try {
        std::rethrow_exception(outcome.error);
      } catch (const RequestException& exception) {
        return Details::ofRequestException(exception);
      } catch (const HttpClientError& error) {
        // A 404 answer goes to apiFailure(); a time-out has no response and falls through to
        // networkFailure().
        if (error.response()) return apiFailure(error);
      } catch (...) {
      }
      // Any other exception type from the call also ends here, even one unrelated to the
      // connection.
      return networkFailure(ErrorObject(outcome.error));
    } catch (...) {
      return internalFailure(ErrorObject(std::current_exception()));
    }
  }

  // Reactions to the error run first, then the response or error callbacks, then the finish
  // callbacks. A network or API error that its own reactions leave unhandled goes to the unhandled
  // ones; an internal failure goes there directly.
  void notify(const Details& details) {
    if (details.networkError) {
      if (!runReactions(networkReactions_, *details.networkError, std::nullopt)) {
        runReactions(unhandledReactions_, *details.networkError, std::nullopt);
      }
    } else if (details.requestException) {
      const auto& exception = *details.requestException;
      const int status = exception.response().statusCode;
      if (!runReactions(apiReactions_, exception, status)) {
        runReactions(unhandledReactions_, ErrorObject::of(exception), std::optional(status));
      }
    } else if (details.message) {
      runReactions(unhandledReactions_, *details.message, std::nullopt);
    }
    if (!details.isError) {
      for (const auto& callback : onResponse_) callback(*details.data);
    }
    if (details.isError) {
      for (const auto& callback : onFinishWithError_) callback(details);
    }
    for (const auto& callback : onFinish_) callback(details);
  }

  CancelableCall<T> call_;
  RequestExceptionMapper mapper_;
  bool isCanceled_ = false;
  bool withProgress_ = false;
  bool isCancelable_ = false;
  bool sent_ = false;
  std::optional<int> progressKey_;
  // Stands until a subclass calls setDisplayError().
  DisplayError displayError_ = request_detail::showBarError;
  // Only this object owns the holder, so weak copies expire when it is destroyed. The stored
  // address stays right because requests cannot be copied or moved.
  std::shared_ptr<RequestBase*> alive_ = std::make_shared<RequestBase*>(this);
  std::vector<std::function<void()>> onShowProgress_;
  std::vector<std::function<void()>> onHideProgress_;
  std::vector<std::function<void(const T&)>> onResponse_;
  std::vector<std::function<void(const Details&)>> onFinish_;
  std::vector<std::function<void(const Details&)>> onFinishWithError_;
  std::vector<ErrorExecutor<RequestException>> apiReactions_;
  std::vector<ErrorExecutor<ErrorObject>> networkReactions_;
  std::vector<ErrorExecutor<ErrorObject>> unhandledReactions_;
};

}  // namespace gs
