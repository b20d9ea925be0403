#pragma once

#include "app/models/loyalty.h"

#include <QWidget>

namespace gs {

class PaintLayer;
class PromoTags;
class WidgetPromoName;

// One promotion page: its banner with the tags and the name over it, in the active design.
// A banner that fails to load takes the promotion out of the bar for the rest of the run.
class WidgetPromo : public QWidget {
  Q_OBJECT

 public:
  WidgetPromo(Promotion promotion, bool isSingle, QWidget* parent = nullptr);

  const Promotion& promotion() const { return promotion_; }
  QWidget* banner() const { return banner_; }
  WidgetPromoName* name() const { return name_; }

  // The classic design's tone over the banner.
  static void paintClassicTone(QPainter& painter, const QRectF& box);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* makeBanner();
  PaintLayer* makeDecor();
  void paintNameVeil(QPainter& painter) const;
  void layoutBasic();
  void layoutClassic();
  void layoutModern();

  Promotion promotion_;
  bool isSingle_;
  QWidget* banner_;
  PaintLayer* decor_;
  PromoTags* tags_;
  WidgetPromoName* name_;
};

}  // namespace gs
