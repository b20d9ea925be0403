#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace gs {

// A barcode or QR code, black on a transparent ground. The image is made once, when the code
// is created; later data does not change it.
class WidgetBarcode : public QWidget {
  Q_OBJECT

 public:
  // `type` names a 1D symbology ("code128", "ean13", ...); anything else, or data the
  // symbology refuses, gives a QR code. Data that fits no QR code gives an empty box.
  WidgetBarcode(const QString& data, const QString& type, double size, QWidget* parent = nullptr);

  // The generated image as SVG text, empty when none could be made.
  const QByteArray& svg() const { return svg_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  static QByteArray generate(const QString& data, const QString& type);

  QByteArray svg_;
  double size_;
  QImage rendered_;  // the tinted image at the current size
};

}  // namespace gs
