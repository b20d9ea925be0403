/*
 * Encodes the data once at construction and draws the result in a square of fixed size. The SVG is
 * rasterised on the first paint and the image is reused until the widget's size changes.
 */
#include "views/widgets/guest/widget_barcode.h"

#include "support/logger/log.h"
#include "views/widgets/guest/barcode_svg.h"

#include <QPainter>
#include <QSvgRenderer>

namespace gs {

WidgetBarcode::WidgetBarcode(const QString& data, const QString& type, double size,
                             QWidget* parent)
    : QWidget(parent), svg_(generate(data, type)), size_(size) {
  setFixedSize(sizeHint());
}

QSize WidgetBarcode::sizeHint() const { return QSizeF(size_, size_).toSize(); }

// An unknown type, or data that a linear code rejects, falls back to a QR code of the same data.
// If that fails too, the result is empty and the widget keeps its square but paints nothing.
QByteArray WidgetBarcode::generate(const QString& data, const QString& type) {
  const QString kind = type.trimmed().toLower();
  if (BarcodeSvg::isLinearKind(kind)) {
    try {
      return BarcodeSvg::linear(kind, data);
    } catch (const BarcodeError& error) {
      logE(QStringLiteral("Barcode error"), error);
    }
  }
  try {
    return BarcodeSvg::qr(data);
  } catch (const BarcodeError& error) {
    logE(QStringLiteral("Barcode error"), error);
    return {};
  }
}

void WidgetBarcode::paintEvent(QPaintEvent*) {
  if (svg_.isEmpty()) return;
  if (rendered_.size() != size()) {
    rendered_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    rendered_.fill(Qt::transparent);
    QPainter imagePainter(&rendered_);
    QSvgRenderer renderer(svg_);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&imagePainter);
    // Whatever colours the generator used, the code is drawn opaque black.
    imagePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    imagePainter.fillRect(rendered_.rect(), Qt::black);
  }
  QPainter painter(this);
  painter.drawImage(0, 0, rendered_);
}

}  // namespace gs
