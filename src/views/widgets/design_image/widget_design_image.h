#pragma once

#include "views/widgets/image_cache/widget_network_image.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

namespace gs {

// The image a design value names: from the network at the design host while the configuration
// comes from the backend, else the installation's "assets/images/" file of the same name.
QString designImageSource(const QString& configured);

// An installation asset ("assets/...") or a URL; names ending in ".svg" are vector images.
class WidgetDesignImage : public QWidget {
 public:
  struct Look {
    ImageFit fit = ImageFit::cover;
    Qt::Alignment alignment = Qt::AlignCenter;
    std::optional<QColor> tint;        // drawn over the image's shape (source-in)
    std::optional<QColor> background;  // behind the image
  };

  WidgetDesignImage(QString source, Look look, QWidget* parent = nullptr);

  const QString& source() const { return source_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool isVector() const;
  QImage renderAsset() const;
  QRectF fitted(QSizeF natural) const;

  QString source_;
  Look look_;
  QByteArray assetBytes_;
  WidgetNetworkImage* network_ = nullptr;
  QImage rendered_;  // the asset at the current size
};

}  // namespace gs
