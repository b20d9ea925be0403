#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

namespace gs {

// A layer that draws with a function and lets taps through.
class PaintLayer : public QWidget {
 public:
  using Paint = std::function<void(QPainter&, const QRectF&)>;
  PaintLayer(Paint paint, QWidget* parent) : QWidget(parent), paint_(std::move(paint)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_(painter, QRectF(rect()));
  }

 private:
  Paint paint_;
};

}  // namespace gs
