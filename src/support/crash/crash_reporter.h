#pragma once

#include "support/json/json_serializable_model.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <map>
#include <optional>

namespace gs {

// One failed HTTP exchange as the crash service records it. Credentials are masked by the
// caller before the event is built.
struct FailedRequestEvent {
  QString message;               // "Failed GET https://…,  status code: 500"
  QString mechanismDescription;  // the HTTP error's own message
  QString url;                   // without the query
  std::optional<QString> queryString;
  std::map<QString, QString> headers;
  QString method;
  std::optional<QString> requestBody;
  int statusCode = 0;
  std::optional<QString> responseBody;
  std::optional<qint64> responseBodySize;
  QString transaction;  // the request path
  std::map<QString, QString> tags;
  QString stackTrace;
};

// Client of the crash-reporting service: events go to the DSN of the settings; without a DSN
// every call does nothing. Reachable through the registry.
class CrashReporter {
 public:
  virtual ~CrashReporter() = default;

  virtual bool isEnabled() const = 0;
  virtual void captureException(const QString& type, const QString& message,
                                const QString& stackTrace = {}) = 0;
  virtual void captureFailedRequest(const FailedRequestEvent& event) = 0;
  virtual void addBreadcrumb(const QString& category, const QString& message) = 0;
};

// Sends the error, named by its type, to the registered crash reporter; nothing without one.
void reportException(const std::exception& error);
void reportException(std::exception_ptr error);
// Records a breadcrumb with the registered crash reporter; nothing without one.
void leaveBreadcrumb(const QString& category, const QString& message);

// The readable type name of the error held, "unknown" for a non-standard one.
QString exceptionTypeName(std::exception_ptr error);

}  // namespace gs
