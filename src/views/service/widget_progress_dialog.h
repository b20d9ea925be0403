#pragma once

#include <QWidget>

namespace gs {

class WidgetAppProgressIndicator;

// What the progress overlay shows while work runs: the whole screen toned (the design's
// "preloader_tone", else the style's modal barrier) with the progress indicator in the middle.
class WidgetProgressDialog : public QWidget {
 public:
  explicit WidgetProgressDialog(QWidget* parent = nullptr);

  static QColor tone();
  WidgetAppProgressIndicator* indicator() const { return indicator_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  WidgetAppProgressIndicator* indicator_;
};

}  // namespace gs
