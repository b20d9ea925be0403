#pragma once

#include <QObject>

class QNetworkReply;

namespace gs {

// Aborts a reply whose body passes a size: at the announced length, before the body comes, or
// where a body without one passes it. Nothing beyond the size is kept in memory.
class ReplySizeLimit {
 public:
  ReplySizeLimit(QNetworkReply* reply, qint64 maxBytes);

  bool exceeded() const { return exceeded_; }
  qint64 maxBytes() const { return maxBytes_; }

 private:
  void check(qint64 bytes);

  QNetworkReply* reply_;
  qint64 maxBytes_;
  bool exceeded_ = false;
  QObject signalContext_;
};

}  // namespace gs
