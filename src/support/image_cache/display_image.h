#pragma once

#include "support/image_cache/base_cache_manager.h"
#include "support/image_cache/image_fit.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

namespace gs {

// A picture as a view draws it.
struct DisplayImage {
  QImage image;   // the cut's part, decoded at the size it is drawn, in device pixels
  QSize natural;  // the size the file declares
  ImageCut cut;
};

// The part of `url` that `box` (device pixels) shows under `fit` and `alignment`, at the size
// it is drawn: the memory cache's copy when it holds that cut, else the file from `source`
// decoded off the UI thread and kept in memory. Fails with the source's error, or FormatError
// when the file is not an image.
QCoro::Task<DisplayImage> loadDisplayImage(QString url, QSizeF box, ImageFit fit,
                                           Qt::Alignment alignment,
                                           std::shared_ptr<ImageFileSource> source);

}  // namespace gs
