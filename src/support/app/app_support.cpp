/*
 * Keeps one message bar colour for the whole process, which getter and setter share through a
 * static reference, and opens the storage at start.
 */
#include "support/app/app_support.h"

#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"

namespace gs {

namespace {
QColor& messageBar() {
  static QColor color(60, 182, 112);
  return color;
}
}  // namespace

QColor AppSupport::messageBarColor() { return messageBar(); }
void AppSupport::setMessageBarColor(const QColor& color) { messageBar() = color; }

QCoro::Task<> AppSupport::init() {
  auto opening = locate<ToolsStorage>()->init();
  co_await std::move(opening);
}

}  // namespace gs
