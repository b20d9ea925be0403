#pragma once

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace gs::test {

// A broker that is slow to answer: a loopback port that accepts connections and holds them
// without a byte in reply until answer() is called; from then on it relays every held and every
// new connection to the real broker at `port`. After mute() it drops what the broker sends, as a
// broker that has gone silent (its heartbeats too) while the connection stays up.
class SilentBroker {
 public:
  explicit SilentBroker(int port) : target_(port) {
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
    server_.listen(QHostAddress::LocalHost);
  }

  int port() const { return server_.serverPort(); }
  int accepted() const { return accepted_; }
  // Held connections that the client has not closed.
  int open() const {
    int count = 0;
    for (const auto& link : links_) count += link->client && link->client->state() == QAbstractSocket::ConnectedState;
    return count;
  }
  void answer() {
    answering_ = true;
    for (const auto& link : links_) relay(*link);
  }
  void mute() { muted_ = true; }

 private:
  struct Link {
    QPointer<QTcpSocket> client;
    std::unique_ptr<QTcpSocket> upstream;
  };

  void accept() {
    while (QTcpSocket* client = server_.nextPendingConnection()) {
      ++accepted_;
      links_.push_back(std::make_unique<Link>(Link{client, nullptr}));
      if (answering_) relay(*links_.back());
    }
  }
  void relay(Link& link) {
    if (!link.client || link.client->state() != QAbstractSocket::ConnectedState || link.upstream) return;
    link.upstream = std::make_unique<QTcpSocket>();
    QTcpSocket* client = link.client;
    QTcpSocket* upstream = link.upstream.get();
    QObject::connect(upstream, &QTcpSocket::connected, client, [client, upstream] {
      upstream->write(client->readAll());  // what the client sent while nobody answered
    });
    QObject::connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] {
      if (upstream->state() == QAbstractSocket::ConnectedState) upstream->write(client->readAll());
    });
    QObject::connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream] {
      const QByteArray bytes = upstream->readAll();
      if (!muted_) client->write(bytes);
    });
    QObject::connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
    QObject::connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
    upstream->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(target_));
  }

  int target_;
  QTcpServer server_;
  bool answering_ = false;
  bool muted_ = false;
  int accepted_ = 0;
  std::vector<std::unique_ptr<Link>> links_;
};

}  // namespace gs::test
