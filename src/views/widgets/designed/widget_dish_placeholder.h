#pragma once

#include <QCoro/QCoroTask>
#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>

namespace gs {

// The picture shown for a dish without its own: the shipped stub at a given width, or the
// design's placeholder image covering the whole box.
class WidgetDishPlaceholder : public QWidget {
 public:
  static inline const QString kStub = QStringLiteral("assets/images/dish_stub.svg");

  // Where the picture comes from under the design in force.
  struct Source {
    QString location;  // an asset path or, when `network`, a URL
    bool network = false;
    bool vector = false;
    bool cover = false;  // fills the box, cropped; otherwise the given width
    friend bool operator==(const Source&, const Source&) = default;
  };
  static Source source();

  explicit WidgetDishPlaceholder(double width, QWidget* parent = nullptr);

  const Source& shownSource() const { return source_; }
  bool hasImage() const { return vector_.isValid() || !raster_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void display(const QByteArray& bytes);
  void drawPicture(QPainter& painter);
  QCoro::Task<> fetch(QString url);

  Source source_;
  int width_;
  QSvgRenderer vector_;
  QPixmap raster_;
};

}  // namespace gs
