#pragma once

#include "views/widgets/text/painted_text.h"

#include <QWidget>

namespace gs {

// Where a carousel stands: nothing for one page, dots up to `threshold - 1` pages, a counter
// such as "3 / 12" from `threshold` pages on.
class WidgetSliderIndicator : public QWidget, public PaintedTextSource {
 public:
  explicit WidgetSliderIndicator(int count = 0, int current = 0, int threshold = 6,
                                 QWidget* parent = nullptr);

  void setPosition(int count, int current);
  int count() const { return count_; }
  int current() const { return current_; }
  // "3 / 12" while the counter is shown, else empty.
  QString counterText() const;
  QList<PaintedText> paintedTexts() const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool showsDots() const { return count_ >= 2 && count_ < threshold_; }
  bool showsCounter() const { return count_ >= threshold_; }
  void paintDots(QPainter& painter) const;
  void paintCounter(QPainter& painter) const;

  int count_;
  int current_;
  int threshold_;
};

}  // namespace gs
