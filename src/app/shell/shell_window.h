#pragma once

#include <QPointer>
#include <QWidget>

namespace gs {

// The display's one top-level window. Created hidden by the boot sequence, switched to full
// screen, and given its content when the UI starts.
class ShellWindow : public QWidget {
 public:
  // The window, created on first use.
  static ShellWindow& instance();
  static bool exists();

  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ShellWindow();
  QPointer<QWidget> content_;
};

}  // namespace gs
