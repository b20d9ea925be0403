#pragma once

#include "support/timers/scheduler.h"
#include "support/tools/tools_navigator.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace gs {

// One full-screen progress overlay shared by everything that waits. Callers hold entries; the
// overlay stays while at least one exists and goes 100 ms after the last one is hidden, so
// back-to-back work does not flicker. It fades in and out through the registered transitions.
class ToolsProgressIndicator {
 public:
  using Builder = std::function<QWidget*()>;
  static constexpr milliseconds kHideDelay{100};

  ToolsProgressIndicator();
  ~ToolsProgressIndicator();

  // Wraps the application: the returned root holds `app` and, above it, the overlay.
  QWidget* build(QWidget* app);
  void setBuilder(Builder builder);

  int show(bool isCancelable = true, std::function<void()> onCancel = {});
  void hide(int key);
  // System back or close on the overlay: cancels the oldest entry when it is cancelable.
  void dismissAttempt();

  bool isOverlayShown() const { return overlay_ != nullptr; }
  // The route showing the builder's content; a leaving one is no longer the overlay.
  NavigatorRoute* overlay() const { return overlay_; }

 private:
  struct Entry {
    int key;
    bool isCancelable;
    std::function<void()> onCancel;
  };
  void remove(int key);
  void updateOverlay();
  void showOverlay();
  void removeOverlay();

  std::vector<Entry> entries_;
  int nextKey_ = 1;
  std::map<int, std::unique_ptr<Timer>> pendingHides_;
  Builder builder_;
  QPointer<QWidget> root_;
  QPointer<NavigatorRoute> overlay_;
};

}  // namespace gs
