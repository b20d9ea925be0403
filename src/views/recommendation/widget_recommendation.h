#pragma once

#include "app/models/loyalty.h"
#include "core/models/text_style.h"
#include "support/events/tools_event_bus.h"
#include "views/widgets/cached_drawing.h"
#include "views/widgets/text/painted_text.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace gs {

class NameSizeGroup;

// A recommended dish: photo, name, weight and price on a card tinted from the photo.
class WidgetRecommendation : public QWidget, public PaintedTextSource {
  Q_OBJECT

 public:
  static constexpr double kSingleRatio = 427.0 / 548.0;
  static constexpr double kGroupRatio = 176.0 / 225.0;

  WidgetRecommendation(Recommendation recommendation, bool isSingle,
                       std::shared_ptr<NameSizeGroup> nameGroup, QWidget* parent = nullptr);
  ~WidgetRecommendation() override;

  // Width over height of the card.
  double ratio() const { return isSingle_ ? kSingleRatio : kGroupRatio; }
  bool imageFailed() const { return imageFailed_; }
  QColor background() const;
  // "250 г", " г" without a weight, empty without both.
  QString sizeText() const;
  QString amountText() const;
  QString currencyText() const;
  // Where the texts are drawn in the current size.
  QRectF sizeTextRect() const;
  QRectF priceRect() const;
  QRectF imageRect() const;
  // The name's font size before the group's smallest applies.
  double ownNameSize() const;
  QList<PaintedText> paintedTexts() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // What the card's face is drawn from besides its size; the rest is fixed while the card
  // lives (a new design builds the cards anew).
  struct FaceInputs {
    QRgb background;
    double nameSize;
    bool operator==(const FaceInputs&) const = default;
  };

  static double cornerRadius();
  struct Box;
  Box box() const;
  QWidget* makeImage();
  void showImage();
  void placeImage();
  double stubWidth() const;
  TextStyle nameStyle(double size) const;
  TextStyle rowStyle(bool variations) const;
  bool nameFits(double size, double width, double height) const;
  // The name's size as drawn: the card's own, or the group's smallest.
  double nameSize() const;
  void drawFace(QPainter& painter) const;
  // The name's lines as drawn, each in its own line box.
  QList<PaintedText> nameLines() const;
  // Size, amount and currency as drawn.
  QList<PaintedText> rowTexts() const;

  Recommendation recommendation_;
  bool isSingle_;
  std::shared_ptr<NameSizeGroup> nameGroup_;
  bool imageFailed_;
  QPointer<QWidget> image_;
  // The fitted name size of the current size: fitting measures the name several times.
  mutable std::optional<double> ownNameSize_;
  DrawingCache<FaceInputs> face_;
  ScopedSubscription imageLoaded_;
};

}  // namespace gs
