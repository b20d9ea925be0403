/*
 * Turns relative links into absolute ones by putting a base in front; empty and absolute links
 * only get their triple slashes collapsed.
 */
#include "core/tools/link_tools.h"

namespace gs {

namespace {

bool isAbsolute(const QString& link) {
  return link.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
}

QString collapseTripleSlashes(QString link) {
  return link.replace(QLatin1String("///"), QLatin1String("//"));
}

}  // namespace

QString LinkDesign::useGlobalLinkIfNeed(const QString& link, const QString& base) {
  if (link.isEmpty() || isAbsolute(link)) return collapseTripleSlashes(link);
  const bool doubleSlash = base.endsWith('/') && link.startsWith('/');
  return collapseTripleSlashes(base + (doubleSlash ? link.mid(1) : link));
}

QString LinkCore::useGlobalLinkIfNeed(const QString& link, const QString& base) {
  if (link.isEmpty() || isAbsolute(link)) return collapseTripleSlashes(link);
  // No slash is added or dropped, so the caller must supply the joining one.
  return collapseTripleSlashes(base + link);
}

}  // namespace gs
