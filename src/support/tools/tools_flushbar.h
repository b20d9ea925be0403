#pragma once

#include "support/timers/scheduler.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace gs {

// A short coloured bar across the top of the screen for 7 seconds; a tap dismisses it.
class ToolsFlushbar {
 public:
  static constexpr milliseconds kDuration{7000};

  void showError(const QString& text);
  void showMessage(const QString& text);

  // The bar on screen, if any (one at a time; a new bar replaces it).
  QWidget* current() const { return bar_; }

 private:
  void show(const QString& text, const QColor& background);
  void dismiss();

  QPointer<QWidget> bar_;
  std::unique_ptr<Timer> timer_;
};

}  // namespace gs
