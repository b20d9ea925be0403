#pragma once

#include "fake_backend.h"
#include "sim_publisher.h"

#include <functional>

namespace gs::sim {

// The maker's backend as the display sees it: auth, terminals (connect and subscription tasks)
// and payloads on loopback. Connect answers with the broker settings of the simulated POS
// plug-in; every subscription task is confirmed at once.
class SimBackend {
 public:
  static inline const QString kPosTerminalId = QStringLiteral("pos-terminal-7");
  static inline const QString kPosComponent = QStringLiteral("pos-plugin");
  static inline const QString kPairingCode = QStringLiteral("123456");
  static inline const QString kDefaultPin = QStringLiteral("0000");

  // Called with the display's terminal id on every connect and every subscription.
  using DisplayListener = std::function<void(const QString& terminalId)>;

  SimBackend(BrokerAddress broker, DisplayListener onConnect, DisplayListener onSubscribe);

  // The display's deployment settings pointing at these services.
  test::FakeJson displaySettings() const;
  // Where the display ships its log lines.
  test::LokiReceiver& logService() { return services_.logs; }
  // The start payload the POS plug-in hands to the display on its command line.
  static test::FakeJson startPayload();

 private:
  test::FakeResponse connect(const test::RecordedRequest& request);
  test::FakeResponse createTask(const test::RecordedRequest& request);

  test::FakeBackend services_;
  BrokerAddress broker_;
  DisplayListener onConnect_;
  DisplayListener onSubscribe_;
};

}  // namespace gs::sim
