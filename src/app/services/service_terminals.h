#pragma once

#include <QString>

namespace gs {

// This display's identity towards the terminals service: a random UUID made on first start and
// kept for ever.
class ServiceTerminals {
 public:
  static inline const QString keyTerminalId = QStringLiteral("ServiceTerminals.keyTerminalId");

  // Restores the terminal id, or makes and stores a new one.
  void init();

  // Empty until init.
  const QString& terminalId() const { return terminalId_; }

 private:
  QString terminalId_;
};

}  // namespace gs
