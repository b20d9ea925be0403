#pragma once

#include "app/configs/config.h"
#include "app/models/payload_data.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace gs {

// The start-up sequence: named, timed boot steps, then the UI.
class App {
 public:
  using WidgetFactory = std::function<QWidget*()>;
  using StepBody = std::function<QCoro::Task<>()>;

  // What a build made for tests may change in the boot; the shipped program changes nothing.
  struct TestHooks {
    // The body a boot step runs instead of its own.
    std::function<StepBody(const QString& stepName, StepBody body)> stepBody;
    // Runs once the UI shows `content`.
    std::function<void(QWidget* content)> afterUiStarted;
  };

  // The views the entry point wires in: the application layer never names a widget class.
  struct Views {
    // The window's content.
    WidgetFactory home;
    // What the progress overlay shows while work runs.
    WidgetFactory progressDialog;
    // Registers what services ask of the views (error popup, page transitions, developer
    // screen); runs inside the step "setupDI".
    std::function<void()> registerServices;
  };

  // Runs the boot steps and starts the UI with `views.home` as the window content. Fails (after
  // the two FATAL lines) when a fatal step fails; the UI is then not started.
  static QCoro::Task<> start(std::shared_ptr<Config> product, QStringList args, Views views,
                             TestHooks hooks = {});
  // The orderly end, once the event loop has returned for whatever reason: every service is
  // disposed in reverse order of registration, so the broker link closes and the health monitor
  // writes its last summary. Returns within about AmqpWorker::kStopLimit.
  static void shutdown();
  static QCoro::Task<> init(std::shared_ptr<Config> product, Views views);
  // The start payload object from the command line: the arguments joined by one space.
  static std::optional<PayloadData> tryParsePayloadData(const QStringList& args);
  // "1.0.0.42", or the version alone without a build number.
  static QString versionLabel(const QString& version, const QString& buildNumber);
  // Stores `payload` as the one in force, as the step "apply_start_payload" does.
  static void applyPayload(const PayloadData& payload);
  // The command-line payload set by the step "parse_payload".
  static const std::optional<PayloadData>& startPayload();

 private:
  static QCoro::Task<> startUi(const WidgetFactory& buildHome);
};

}  // namespace gs
