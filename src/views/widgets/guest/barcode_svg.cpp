/*
 * Turns text into barcode SVG with the Zint library. For a linear code the name is looked up in a
 * table and the length checked before encoding, while a QR code goes straight to the shared
 * encoder. The encoder asks Zint for a vector description in memory, and its rectangles are then
 * written out as SVG text. Failures on the way surface as BarcodeError.
 */
#include "views/widgets/guest/barcode_svg.h"

#include <zint.h>

#include <QHash>

#include <memory>

namespace gs::BarcodeSvg {

namespace {

// Lets the smart pointer free the symbol on every way out of the encoder, including a throw.
struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Zint picks the EAN variant from the number of digits, so each name also fixes the lengths it
// accepts (without or with the check digit).
struct LinearKind {
  int symbology;
  QList<int> lengths;  // empty: any
};

const QHash<QString, LinearKind>& linearKinds() {
  static const QHash<QString, LinearKind> kinds{
      {QStringLiteral("code128"), {BARCODE_CODE128, {}}},
      {QStringLiteral("ean13"), {BARCODE_EANX, {12, 13}}},
      {QStringLiteral("upca"), {BARCODE_UPCA, {}}},
      {QStringLiteral("upce"), {BARCODE_UPCE, {}}},
      {QStringLiteral("ean8"), {BARCODE_EANX, {7, 8}}},
      {QStringLiteral("ean5"), {BARCODE_EANX, {5}}},
      {QStringLiteral("ean2"), {BARCODE_EANX, {2}}},
      {QStringLiteral("code39"), {BARCODE_CODE39, {}}},
  };
  return kinds;
}

// The rectangles carry no fill attribute, so SVG's default black applies. The view box takes
// Zint's own units, which leaves the final size to whoever renders the text.
QByteArray toSvg(const zint_vector& vector) {
  QByteArray svg = QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ");
  svg += QByteArray::number(vector.width) + ' ' + QByteArray::number(vector.height) + "\">";
  for (const zint_vector_rect* rect = vector.rectangles; rect; rect = rect->next) {
    svg += "<rect x=\"" + QByteArray::number(rect->x) + "\" y=\"" + QByteArray::number(rect->y) +
           "\" width=\"" + QByteArray::number(rect->width) + "\" height=\"" +
           QByteArray::number(rect->height) + "\"/>";
  }
  svg += "</svg>";
  return svg;
}

QByteArray encode(int symbology, const QString& data) {
  Symbol symbol(ZBarcode_Create());
  symbol->symbology = symbology;
  symbol->input_mode = UNICODE_MODE;
  symbol->show_hrt = 0;
  const QByteArray bytes = data.toUtf8();
  const int result = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
      static_cast<int>(bytes.size()), 0);
  // Zint's codes below ZINT_ERROR are warnings that still come with a usable symbol, so only real
  // errors are rejected. The message is copied into the exception before the symbol is freed.
  if (result >= ZINT_ERROR || !symbol->vector) {
    throw BarcodeError(QString::fromLatin1(symbol->errtxt));
  }
  // The vector belongs to the symbol, so the text must be built before this function returns.
  return toSvg(*symbol->vector);
}

}  // namespace

bool isLinearKind(const QString& kind) { return linearKinds().contains(kind); }

QByteArray linear(const QString& kind, const QString& data) {
  const auto found = linearKinds().constFind(kind);
  if (found == linearKinds().cend()) {
    throw BarcodeError(QStringLiteral("unknown symbology ") + kind);
  }
  // Without this check, 8 digits under "ean13" would quietly give an EAN-8 code. For "ean13", 12
  // or 13 characters pass and 11 throw. Only the length is tested here; unsuitable characters are
  // left for Zint to report.
  if (!found->lengths.isEmpty() && !found->lengths.contains(data.size())) {
    throw BarcodeError(QStringLiteral("%1: %2 characters do not fit").arg(kind).arg(data.size()));
  }
  return encode(found->symbology, data);
}

QByteArray qr(const QString& data) { return encode(BARCODE_QRCODE, data); }

}  // namespace gs::BarcodeSvg
