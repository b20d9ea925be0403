#include "support/rest/reply_size_limit.h"

#include <QNetworkReply>

namespace gs {

ReplySizeLimit::ReplySizeLimit(QNetworkReply* reply, qint64 maxBytes)
    : reply_(reply), maxBytes_(maxBytes) {
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &signalContext_, [this] {
    check(reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong());
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, &signalContext_,
                   [this](qint64 received, qint64) { check(received); });
}

void ReplySizeLimit::check(qint64 bytes) {
  if (bytes <= maxBytes_ || exceeded_) return;
  exceeded_ = true;
  // Aborting finishes the reply and may resume its waiting call at once: nothing of this
  // object is touched afterwards.
  reply_->abort();
}

}  // namespace gs
