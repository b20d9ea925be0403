#pragma once

#include "app/models/payload_data.h"
#include "support/app/single_instance.h"

#include <QStringList>

#include <optional>

namespace gs {

// One display per user session. The first start claims the session; a later one (the POS
// plug-in starts the display each time the POS starts) hands its start payload, possibly none,
// to the running display and ends, so that the display's queue keeps one consumer. The running
// display raises its window and applies a payload that differs from the one it holds as a
// command-line payload is applied at start: stored, and the link rebuilt for it.
class DisplayInstance : public QObject {
 public:
  // How long a later start tries to reach the running display (which may still be booting).
  static constexpr milliseconds kHandOverLimit{10000};

  DisplayInstance();

  // Claims the session for this process: none to go on starting, else the exit code, once the
  // payload's pieces have gone to the running display.
  std::optional<int> claimOrHandOver(const QStringList& payload);
  // The boot has finished: a payload handed over during it is applied now.
  void markStarted();

 private:
  void receive(const QByteArray& message);
  // Applies a payload handed over by a later start (its pieces joined by spaces; empty: none).
  static void apply(const QString& payloadText);

  SingleInstance instance_;
  bool started_ = false;
  std::optional<QString> waiting_;
};

}  // namespace gs
