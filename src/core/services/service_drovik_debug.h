#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace gs {

class ToolsStorage;

// Developer switches, kept in the key-value storage.
class ServiceDrovikDebug {
 public:
  static inline const QString keyDebugEnabled =
      QStringLiteral("ServiceDrovikDebug.keyDebugEnabled");
  static inline const QString keyUseDefaultConfig =
      QStringLiteral("ServiceDrovikDebug.keyUseDefaultConfig");
  static inline const QString keyCachedLogsInFile =
      QStringLiteral("ServiceDebug.keyCachedLogsInFile");
  static inline const QString keySlowRequests = QStringLiteral("ServiceDebug.keySlowRequests");
  static inline const QString keySlowRequestsMs = QStringLiteral("ServiceDebug.keySlowRequestsMs");
  static inline const QString keySlowRequestsUrl =
      QStringLiteral("ServiceDebug.keySlowRequestsUrl");

  // False while the installation-source switch is on (at creation).
  bool isDebugEnabled() const;
  void setDebugEnabled(bool enabled);
  void setUseInstallationSource() { installationSource_ = false; }

  bool isUseDefaultConfig() const;
  void setUseDefaultConfig(bool enabled);

  bool isSavedLogsInFile() const;
  // Stores the negation and switches the logger's file output to match.
  QCoro::Task<> switchSavedLogsInFile();
  // Switches the logger's file output to the stored value (start-up).
  QCoro::Task<> applySavedLogsInFile();

  bool isSlowRequests() const;
  void setSlowRequests(bool enabled);
  QString getSlowRequestsMs() const;
  void setSlowRequestsMs(const QString& milliseconds);
  QString getSlowRequestsUrl() const;
  void setSlowRequestsUrl(const QString& urlFragment);

  // The slow-request rule in force: responses whose URL contains the fragment (any letter
  // case) are delayed by the milliseconds. Off ("" and 0) until a setter turns it on.
  const QString& slowRequestsUrl() const { return slowRequestsUrl_; }
  qint64 slowRequestsMs() const { return slowRequestsMs_; }

 private:
  ToolsStorage& storage() const;
  void recomputeSlowRequests();

  bool installationSource_ = true;
  QString slowRequestsUrl_;
  qint64 slowRequestsMs_ = 0;
};

}  // namespace gs
