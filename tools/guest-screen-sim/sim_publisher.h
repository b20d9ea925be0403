#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace gs::sim {

struct BrokerAddress {
  QString host = QStringLiteral("127.0.0.1");
  int port = 5672;
  QString vhost = QStringLiteral("/");
  QString user;
  QString password;
};

// The POS plug-in's side of the broker: one blocking AMQP connection that declares the display's
// queue and publishes to it through the default exchange. Messages are small and the broker is
// on loopback, so blocking the simulator's loop for a publish is harmless.
class SimPublisher {
 public:
  explicit SimPublisher(BrokerAddress address);
  ~SimPublisher();

  // Both declare the queue first (kept when nobody consumes it) and reconnect once when the
  // connection was lost. They return false with the reason in `error`.
  bool declare(const QString& queue, QString* error);
  bool publish(const QString& queue, const QByteArray& body, QString* error);

 private:
  struct Connection;
  bool withReconnect(const std::function<bool()>& attempt);
  bool ensureConnected(QString* error);
  bool tryDeclare(const QByteArray& queue, QString* error);
  bool tryPublish(const QByteArray& queue, const QByteArray& body, QString* error);

  BrokerAddress address_;
  std::unique_ptr<Connection> connection_;
};

}  // namespace gs::sim
