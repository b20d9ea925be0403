#pragma once

#include <QColor>
#include <QCoro/QCoroTask>

namespace gs {

// The support library's start-up hook and the colours of its message bars.
class AppSupport {
 public:
  static QColor errorBarColor() { return QColor(231, 76, 60); }
  static QColor messageBarColor();
  static void setMessageBarColor(const QColor& color);

  // Opens the key-value store.
  static QCoro::Task<> init();
};

}  // namespace gs
