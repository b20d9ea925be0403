#pragma once

#include "fake_http_service.h"

#include <chrono>
#include <functional>
#include <map>

namespace gs::test {

// A log-aggregation service on loopback that takes the Loki push API's JSON form: basic
// authentication and the tenant header are checked (401), the body is validated (400), and an
// entry older than the newest of its stream by more than the allowed lag is refused with
// Loki's "entry too far behind" message (400) while the others are kept. A clean push is
// answered with 204.
class LokiReceiver {
 public:
  static inline const QString kPushPath = QStringLiteral("/loki/api/v1/push/mobile");
  static inline const QString kTenant = QStringLiteral("guest-screen");

  struct Entry {
    FakeJson labels;
    qint64 nanos = 0;
    QString line;
  };
  using Listener = std::function<void(const Entry&)>;

  LokiReceiver(QString user, QString password);

  QString baseUrl() const { return http_.baseUrl(); }
  // The HTTP side: recorded requests, scripted answers, stop().
  FakeHttpService& http() { return http_; }
  const FakeHttpService& http() const { return http_; }

  // Every accepted entry, in arrival order.
  const std::vector<Entry>& entries() const { return entries_; }
  QStringList lines() const;
  // Push requests received, answered or not.
  int pushes() const { return http_.count("POST", kPushPath); }

  // How far behind the newest entry of its stream an entry may be (default one hour).
  void setMaxLag(std::chrono::seconds lag) { maxLag_ = lag; }
  // Takes an entry as if another writer had pushed it.
  void store(const Entry& entry);
  void setListener(Listener listener) { listener_ = std::move(listener); }

  // The label set as Loki prints it: {a="1", b="2"}.
  static QString streamText(const FakeJson& labels);

 private:
  FakeResponse push(const RecordedRequest& request);
  std::optional<FakeResponse> refuse(const RecordedRequest& request) const;
  // The refusal text of one stream's entries, empty when all were taken.
  QString storeStream(const FakeJson& stream, int& ignored);

  FakeHttpService http_;
  QString user_;
  QString password_;
  std::chrono::seconds maxLag_{3600};
  std::map<QString, qint64> newest_;
  std::vector<Entry> entries_;
  Listener listener_;
};

}  // namespace gs::test
