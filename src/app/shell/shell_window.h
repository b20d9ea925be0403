#pragma once

#include <QPointer>
#include <QWidget>

namespace gs {

// The display's one top-level window. Created hidden by the boot sequence, switched to full
// screen on the chosen screen, and given its content when the UI starts.
class ShellWindow : public QWidget {
 public:
  // The window, created on first use.
  static ShellWindow& instance();
  static bool exists();

  void setContent(QWidget* content);
  // Full screen on the screen the "display_screen" setting chooses among those there now, and
  // again whenever a screen comes or goes or the primary one changes. Every choice is logged.
  void showOnChosenScreen();
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ShellWindow();
  void followScreens();
  QPointer<QWidget> content_;
  bool following_ = false;
};

}  // namespace gs
