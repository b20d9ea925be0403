// The floors of the first-frame benchmark: a bare Qt Widgets window (1920x1080, or --size WxH)
// that shows, paints one frame, prints when that frame ended and exits. With --text the frame
// draws one line of Cyrillic text with the rouble sign in the display's fonts, so that the floor
// pays for finding and rasterising a font, as every screen of the display does. Exit code 1 when
// nothing painted, 2 for arguments it does not know.
#include "core/models/text_style.h"
#include "first_frame_watch.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The families and hinting the display's texts are drawn with (TextStyle::toFont), at the size
// of an order line at 1920x1080.
QFont displayFont() {
  QFont font;
  font.setFamilies({QString::fromLatin1(gs::TextStyle::kFallbackFamily),
                    QString::fromLatin1(gs::TextStyle::kShippedFamily)});
  font.setHintingPreference(QFont::PreferVerticalHinting);
  font.setPixelSize(28);
  return font;
}

class TextWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(displayFont());
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Капучино с корицей  2 × 250 ₽"));
  }
};

struct FloorOptions {
  bool text = false;
  QSize size{1920, 1080};
};

std::optional<FloorOptions> parseFloorOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("Paint a line of text."));
  const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Window size."),
                                QStringLiteral("WxH"), QStringLiteral("1920x1080"));
  parser.addOptions({text, size});
  static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)x(\\d+)$"));
  if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) return std::nullopt;
  const auto match = sizePattern.match(parser.value(size));
  if (!match.hasMatch()) return std::nullopt;
  return FloorOptions{parser.isSet(text),
                      QSize(match.captured(1).toInt(), match.captured(2).toInt())};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  QApplication app(argc, argv);
  const auto options = parseFloorOptions(QCoreApplication::arguments());
  if (!options) {
    std::fprintf(stderr, "usage: first_frame_floor [--text] [--size WxH]\n");
    return 2;
  }
  gs::render::FirstFrameWatch watch;
  const std::unique_ptr<QWidget> window =
      options->text ? std::make_unique<TextWindow>() : std::make_unique<QWidget>();
  window->resize(options->size);
  window->show();
  const auto paintedAt = watch.wait(10s);
  if (!paintedAt) {
    std::fprintf(stderr, "first_frame_floor: the window did not paint\n");
    return 1;
  }
  gs::render::printFirstFrameLine(*paintedAt);
  return 0;
}
