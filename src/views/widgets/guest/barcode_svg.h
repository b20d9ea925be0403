#pragma once

#include "support/errors.h"

#include <QByteArray>
#include <QString>

namespace gs {

class BarcodeError : public AppError {
  using AppError::AppError;
};

// Barcodes and QR codes as SVG text: the dark modules as rectangles, without quiet zone or
// human-readable text.
namespace BarcodeSvg {

// The 1D symbology named by `kind` ("code128", "ean13", "upca", "upce", "ean8", "ean5", "ean2",
// "code39"); BarcodeError when the kind is another one or the data does not fit it.
QByteArray linear(const QString& kind, const QString& data);
// A QR code of the UTF-8 data; BarcodeError when it does not fit any QR version.
QByteArray qr(const QString& data);
// Whether `kind` names one of the 1D symbologies.
bool isLinearKind(const QString& kind);

}  // namespace BarcodeSvg

}  // namespace gs
