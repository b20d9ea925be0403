/*
 * Builds endpoint URLs with every trailing slash of the base cut and path values percent-encoded,
 * so "a/b" becomes "a%2Fb".
 */
#include "support/rest/rest_client_base.h"

namespace gs {

QUrl RestClientBase::endpoint(const QString& path) const {
  QString base = baseUrl_;
  while (base.endsWith('/')) base.chop(1);
  return QUrl(base + path, QUrl::StrictMode);
}

QString RestClientBase::pathSegment(const QString& value) {
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}  // namespace gs
