/*
 * Decides whether this process becomes the display or passes its start payload to the one already
 * running. claimOrHandOver() either takes the lock and listens, or sends the payload and returns
 * an exit code. In the running display, receive() holds a message back until markStarted(),
 * because apply() looks up services that the boot registers. apply() raises the window in any
 * case, but stores and announces only a payload that differs from the one held.
 */
#include "app/boot/display_instance.h"

#include "app/boot/app.h"
#include "app/boot/boot_logger.h"
#include "app/services/event_app_context_changed.h"
#include "app/services/event_start_payload_changed.h"
#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "app/services/service_reconnect_manager.h"
#include "app/shell/shell_window.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/log.h"
#include "support/platform/instance_socket.h"
#include "support/platform/paths.h"

#include <QDir>

namespace gs {

namespace {

const QString kNewPayloadReason = QStringLiteral("новый_payload_повторного_запуска");

void raiseWindow() {
  if (!ShellWindow::exists()) return;
  ShellWindow& window = ShellWindow::instance();
  window.showFullScreen();
  window.raise();
  window.activateWindow();
}

bool holdsPayload(const PayloadData& payload) {
  const auto& held = locate<ServicePayloads>()->pluginConnectionData();
  return held && held->payload == payload;
}

}  // namespace

// Lock file and socket name both derive from the data directory, so starts that share it find the
// same display.
DisplayInstance::DisplayInstance()
    : instance_(QDir(Paths::appDataDir()).filePath(QStringLiteral("display.lock")),
                instanceSocketName(Paths::appDataDir())) {
  connect(&instance_, &SingleInstance::received, this, &DisplayInstance::receive);
  connect(&instance_, &SingleInstance::rejected, this, [](const QString& reason) {
    logE(QStringLiteral("Повторный запуск: payload не принят: ") + reason);
  });
}

std::optional<int> DisplayInstance::claimOrHandOver(const QStringList& payload) {
  auto& boot = BootLogger::instance();
  if (instance_.claim()) {
    if (!instance_.listen()) {
      boot.log(QStringLiteral("SingleInstance: later starts cannot reach this display: ") + instance_.error());
    }
    return std::nullopt;
  }
  // A failed claim without an error text means that another process holds the lock.
  if (!instance_.error().isEmpty()) {
    // Without a lock nothing tells two displays apart; starting is better than no display.
    boot.log(QStringLiteral("SingleInstance: ") + instance_.error() + QStringLiteral(", starting anyway"));
    return std::nullopt;
  }
  QString error;
  // Joining undoes the shell's split: the pieces {"a": and 1} become {"a": 1}. No pieces give an
  // empty message, which only raises the window.
  const QByteArray message = payload.join(' ').toUtf8();
  if (!SingleInstance::handOver(instance_.socketName(), message, kHandOverLimit, &error)) {
    boot.log(QStringLiteral("SingleInstance: a display runs for this user but did not take the start: ") + error);
    return 1;
  }
  boot.log(QStringLiteral("SingleInstance: a display runs for this user; start payload handed over, exiting"));
  return 0;
}

void DisplayInstance::markStarted() {
  started_ = true;
  // The waiting slot is emptied before its payload is applied, so it is applied once.
  if (waiting_) apply(*std::exchange(waiting_, std::nullopt));
}

void DisplayInstance::receive(const QByteArray& message) {
  const QString text = QString::fromUtf8(message);
  if (started_) {
    apply(text);
  } else {
    logI(QStringLiteral("Повторный запуск во время старта: payload применим после старта"));
    // One slot: a later message during the boot replaces an earlier one.
    waiting_ = text;
  }
}

void DisplayInstance::apply(const QString& payloadText) {
  logI(QStringLiteral("Повторный запуск: поднимаем окно"));
  raiseWindow();
  // An empty list takes the parser's "no arguments" path; a list holding an empty string would be
  // logged as a JSON error.
  const QStringList args = payloadText.isEmpty() ? QStringList{} : QStringList{payloadText};
  const std::optional<PayloadData> payload = App::tryParsePayloadData(args);
  if (!payload) return;
  if (holdsPayload(*payload)) {
    logI(QStringLiteral("Повторный запуск: payload не изменился"));
    return;
  }
  // Read before applyPayload() stores the new payload; afterwards a first pairing could not be
  // told from a change.
  const bool wasPaired = locate<ServicePayloads>()->pluginConnectionData().has_value();
  logI(QStringLiteral("Повторный запуск: новый payload"));
  App::applyPayload(*payload);
  auto bus = locate<ToolsEventBus>();
  // Unpaired, the home screen closes its connect dialog and checks the link as at start.
  bus->post(EventStartPayloadChanged{});
  if (!wasPaired) return;
  // The order on screen belongs to the terminal followed until now.
  locate<ServiceAppContext>()->clear();
  bus->post(EventAppContextChanged{});
  locate<ServiceReconnectManager>()->requestFullReconnect(kNewPayloadReason);
}

}  // namespace gs
