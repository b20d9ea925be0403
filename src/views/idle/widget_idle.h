#pragma once

#include "views/widgets/carousel/widget_carousel.h"

#include <QStringList>
#include <QWidget>

#include <optional>

namespace gs {

class WidgetAppScaffold;

// The greeting slideshow shown while no order is open: the POS's greeting images, full screen,
// one page every 6 s without end. An image that fails is dropped at once.
class WidgetIdle : public QWidget {
 public:
  explicit WidgetIdle(QWidget* parent = nullptr);

  // Reads the images again; the same images keep their pages and the position.
  void rebuild();
  WidgetCarousel* carousel() const { return carousel_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QStringList images();
  QWidget* buildPage(int index);

  WidgetCarousel* carousel_;
  WidgetAppScaffold* scaffold_;
  std::optional<QStringList> shown_;  // the images the pages were built for
};

}  // namespace gs
