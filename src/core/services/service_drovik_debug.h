#pragma once

#include "support/debug/debug_overlay.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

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

  // Each slow-request setter stores its value and puts the rule in force for the HTTP clients
  // (RequestSlowdown); after a restart the rule is off until a setter runs again.
  bool isSlowRequests() const;
  void setSlowRequests(bool enabled);
  QString getSlowRequestsMs() const;
  void setSlowRequestsMs(const QString& milliseconds);
  QString getSlowRequestsUrl() const;
  void setSlowRequestsUrl(const QString& urlFragment);

  // Lays the developer icon over `screen` while debug mode is on: a tap shows what `onTap`
  // gives, a long press opens the developer screen. Each call also re-applies the stored
  // log-to-file switch to the logger once the current events are handled.
  DebugOverlay* overlay(QWidget* screen, DebugOverlay::PayloadSource onTap);
  // What a long press on the icon opens (the views provide the developer screen).
  void setDeveloperScreenOpener(std::function<void()> opener) { opener_ = std::move(opener); }
  void openDeveloperScreen() const;
  // Icon and background colours by style: black on basic, white on classic and modern.
  static DebugOverlay::Look overlayLook();

 private:
  ToolsStorage& storage() const;
  void recomputeSlowRequests();

  bool installationSource_ = true;
  std::function<void()> opener_;
};

}  // namespace gs
