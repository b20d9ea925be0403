/*
 * Checks that barcodes reach the screen as the symbols zint encodes. encodedModules gives the
 * expected grid straight from the encoder; drawnModules and sampledModules rebuild a grid from
 * pixels, of the SVG and of the shown widget, and the tests compare the two. Other tests cover the
 * choice between linear codes and QR, data that fits no symbol, and the transparent background.
 */
#include "guest_test_support.h"

#include "views/widgets/guest/barcode_svg.h"
#include "views/widgets/guest/widget_anonym.h"
#include "views/widgets/guest/widget_barcode.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <zint.h>

#include <memory>

namespace gs::test {
namespace {

using Matrix = std::vector<std::vector<bool>>;

// The modules as zint's encoder holds them, without any output stage.
Matrix encodedModules(int symbology, const QByteArray& data) {
  // The deleter frees the symbol with zint's own function when the matrix has been copied out.
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  symbol->symbology = symbology;
  // The samples include Cyrillic, so zint must read the bytes as UTF-8.
  symbol->input_mode = UNICODE_MODE;
  // Codes below ZINT_ERROR are success or warnings, and a symbol is still produced for them.
  // EXPECT is used because ASSERT cannot return from a function with a result.
  EXPECT_LT(ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<int>(data.size())),
            ZINT_ERROR);
  Matrix matrix(symbol->rows, std::vector<bool>(symbol->width));
  for (int row = 0; row < symbol->rows; ++row) {
    for (int column = 0; column < symbol->width; ++column) {
      // Modules are packed eight to a byte, lowest bit first: column 10 is bit 2 of byte 1.
      matrix[row][column] = (symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1;
    }
  }
  return matrix;
}

// Reads the modules back from the drawn SVG by sampling the centre of each module.
Matrix drawnModules(const QByteArray& svg, int rows, int columns) {
  constexpr int kPixelsPerModule = 8;
  QImage image(columns * kPixelsPerModule, rows * kPixelsPerModule, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The drawing is stretched over the whole image, so the sampling grid fits as long as the SVG
  // has no margin around the modules.
  QSvgRenderer(svg).render(&painter);
  painter.end();
  Matrix matrix(rows, std::vector<bool>(columns));
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // With 8 pixels to a module, column 2 is sampled at x = 2 * 8 + 4 = 20, away from blurred
      // edges.
      const QColor pixel = image.pixelColor(column * kPixelsPerModule + kPixelsPerModule / 2,
                                            row * kPixelsPerModule + kPixelsPerModule / 2);
      matrix[row][column] = pixel.lightness() < 128;
    }
  }
  return matrix;
}

TEST(Barcode, QrCodeDrawsTheModulesZintEncodes) {
  for (const char* data : {"https://example.invalid/join?card=42", "Привет, гость!"}) {
    const QByteArray svg = BarcodeSvg::qr(QString::fromUtf8(data));
    const Matrix expected = encodedModules(BARCODE_QRCODE, data);
    // Guards expected[0] on the next line.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(drawnModules(svg, expected.size(), expected[0].size()), expected) << data;
  }
}

TEST(Barcode, LinearKindsAndFallbackToQr) {
  struct Case {
    const char* type;
    const char* data;
    bool linear;
  };
  // The type name is matched without regard to case or outer spaces. The EAN and UPC data leave
  // out the check digit, such as 12 digits for ean13.
  const Case cases[] = {
      {" Code128 ", "ABC-123", true}, {"ean13", "460123456789", true},
      {"ean8", "1234567", true},      {"ean5", "12345", true},
      {"ean2", "12", true},           {"code39", "CODE39", true},
      {"upca", "01234567890", true},  {"upce", "0123456", true},
      {"qr", "12", false},            {"ean13", "123", false},  // wrong length: a QR code
  };
  for (const Case& c : cases) {
    WidgetBarcode code(c.data, c.type, 100);
    const QByteArray qr = BarcodeSvg::qr(c.data);
    EXPECT_FALSE(code.svg().isEmpty()) << c.type;
    // Comparing with the QR code of the same data tells the kinds apart: a different SVG means a
    // linear code was drawn, an equal one means the fallback.
    EXPECT_EQ(code.svg() != qr, c.linear) << c.type;
  }
}

// Renders onto a transparent image, so a test can tell by alpha what the widget painted and what
// it left alone.
class BarcodeWidget : public GuestViewTest {
 protected:
  // The widget's own drawing, without a window background.
  static QImage drawn(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
  }
};

// Reads the modules back from the pixels of a drawn code: the centre of each module of a square
// `modules` wide, whatever fraction of a pixel one module takes.
Matrix sampledModules(const QImage& code, int modules) {
  // Kept as a fraction so the error does not add up: 100 pixels over 29 modules is about 3.45
  // each, and module 10 is read at pixel 36.
  const double pitch = static_cast<double>(code.width()) / modules;
  Matrix matrix(modules, std::vector<bool>(modules));
  for (int row = 0; row < modules; ++row) {
    for (int column = 0; column < modules; ++column) {
      const QColor pixel = code.pixelColor(static_cast<int>((column + 0.5) * pitch),
                                           static_cast<int>((row + 0.5) * pitch));
      // Alpha is tested too because a fully transparent pixel reads as black, with lightness 0,
      // and would pass for a dark module.
      matrix[row][column] = pixel.alpha() > 127 && pixel.lightness() < 128;
    }
  }
  return matrix;
}

// The code the anonymous card shows is the data's own QR symbol, module for module, so any
// reader gets the data back. Short and long data (with alignment patterns) and non-Latin text.
TEST_F(BarcodeWidget, AnonymousCardQrRoundTrip) {
  const char* samples[] = {
      "https://loyalty.example.com/join?r=42",
      "Привет, гость! Ваш код: 7700-1234",
      "https://loyalty.example.com/join?restaurant=42&terminal=7c1f3a52-90d4-4b8e-a3f1-5d2b9e6c0a17"
      "&campaign=winter-2026&source=guest-screen&lang=ru",
  };
  for (const char* data : samples) {
    setContext(orderWithLoyalty({{"anonymousGreetingText", "Здравствуйте!"},
                                 {"anonymousLoyaltyText", "Копите баллы"},
                                 {"anonymousQrData", data}}));
    WidgetAnonym card;
    show(card, {900, 260});
    auto* code = card.findChild<WidgetBarcode*>();
    ASSERT_NE(code, nullptr) << data;
    const Matrix expected = encodedModules(BARCODE_QRCODE, data);
    // sampledModules takes a single module count for both directions, so the symbol must be
    // square.
    ASSERT_EQ(expected.size(), expected[0].size());
    ASSERT_GE(code->width(), static_cast<int>(expected.size()) * 3) << "modules too small to read";
    EXPECT_EQ(sampledModules(drawn(*code), static_cast<int>(expected.size())), expected) << data;
  }
}

TEST_F(BarcodeWidget, DataTooLongForAnyQrGivesAnEmptyBoxAndALogLine) {
  // Lowercase letters need byte mode, where the largest QR code holds 2953 bytes, far below 8000.
  WidgetBarcode code(QString(8000, QLatin1Char('x')), "qr", 120);
  EXPECT_TRUE(code.svg().isEmpty());
  EXPECT_EQ(code.size(), QSize(120, 120));
  EXPECT_FALSE(logs->linesContaining("Barcode error").isEmpty());
  show(code, {120, 120});
  // The centre pixel stays transparent: the failed code keeps its place in the layout but paints
  // nothing.
  EXPECT_EQ(drawn(code).pixelColor(60, 60).alpha(), 0);
}

TEST_F(BarcodeWidget, DrawnOpaqueBlackOnTransparent) {
  WidgetBarcode code("https://example.invalid", "qr", 168);
  show(code, {168, 168});
  const QImage image = drawn(code);
  // At this size a module is several pixels wide, so (2, 2) lies inside the dark corner module.
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black)) << "finder pattern corner";
  bool transparentSeen = false;
  // One clear pixel in the middle row is enough to show that light modules are left unpainted and
  // not filled with white.
  for (int x = 0; x < image.width() && !transparentSeen; ++x) {
    transparentSeen = image.pixelColor(x, image.height() / 2).alpha() == 0;
  }
  EXPECT_TRUE(transparentSeen);
}

}  // namespace
}  // namespace gs::test
