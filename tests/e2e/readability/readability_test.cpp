/*
 * Renders each screen case and fails for texts that are hard to read or not whole, and for parts
 * of the screen that are misplaced or cover each other. A case's fixture context, look and size
 * become render options; the texts of the rendered widget are collected, their contrast is
 * measured, and each text is judged alone before texts and component boxes are compared in pairs.
 * The helpers return problems as strings, and the test body turns each string into one failure.
 */
#include "host.h"
#include "component_boxes.h"
#include "screen_cases.h"
#include "shown_texts.h"
#include "test_env.h"
#include "text_contrast.h"

#include "home_renderer.h"
#include "views/home/screen_home.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace gs::test {
namespace {

// WCAG 2.x, level AA.
constexpr double kBodyContrast = 4.5;
constexpr double kLargeContrast = 3.0;
// In pixels, and inclusive: a 24 px text needs a ratio of 3.0, a 23 px one still 4.5.
constexpr int kLargeText = 24;
// Below this a guest at arm's length cannot read a text whatever its colours.
constexpr int kSmallestText = 10;

render::RenderOptions renderOptions(const ScreenCase& screen) {
  QFile file(fixturePath("screens/contexts/" + screen.state + ".json"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  render::RenderOptions options;
  options.context = Json::parse(file.readAll().toStdString());
  options.imagesDir = fixturePath(QStringLiteral("screens/images"));
  // The installation's own assets: its build configuration, texts, icons and fonts.
  options.stage.assetsDir = QDir::cleanPath(fixturePath(QStringLiteral("../../assets")));
  options.dialog = screen.dialog;
  options.stage.preset = screen.preset;
  options.stage.theme = screen.theme;
  options.stage.size = screen.size;
  return options;
}

// An invalid QColor would give its name as black, "#000000", which would mislead in a failure
// message.
QString colorName(const QColor& color) {
  return color.isValid() ? color.name() : QStringLiteral("none");
}

QString describe(const ShownText& text) {
  return '"' + text.name + '"' +
         (text.name == text.text.left(40) ? QString() : " (" + text.text.left(40) + ')');
}

// What a guest would notice about one text.
QStringList problemsOf(const ShownText& text, const MeasuredContrast& measured) {
  QStringList problems;
  const double needed = text.pixelSize >= kLargeText ? kLargeContrast : kBodyContrast;
  if (measured.ratio < needed) {
    problems << QStringLiteral("contrast %1 < %2 (%3 on %4, %5 px)")
                    .arg(measured.ratio, 0, 'f', 2)
                    .arg(needed)
                    .arg(colorName(measured.text), colorName(measured.ground))
                    .arg(text.pixelSize);
  }
  if (text.pixelSize < kSmallestText) {
    problems
        << QStringLiteral("%1 px high, smaller than %2 px").arg(text.pixelSize).arg(kSmallestText);
  }
  // This is about the widget's own room; the clipping test below is about what the parents leave
  // visible.
  if (!text.fits) problems << QStringLiteral("needs more room than its widget gives it");
  if (text.blankLine) problems << QStringLiteral("laid out a blank line taller than its text");
  if (!text.visible.contains(text.room)) {
    problems << QStringLiteral(
                    "clipped by its parent: needs %1x%2 at %3,%4, visible %5x%6 at %7,%8")
                    .arg(text.room.width())
                    .arg(text.room.height())
                    .arg(text.room.x())
                    .arg(text.room.y())
                    .arg(text.visible.width())
                    .arg(text.visible.height())
                    .arg(text.visible.x())
                    .arg(text.visible.y());
  }
  // U+2026 is the ellipsis. A shortened number can pass for another one, as "1250" cut to "12…"
  // does, so a digit anywhere in such a text is reported.
  if (text.text.contains(QChar(0x2026)) && text.text.contains(QRegularExpression("\\d"))) {
    problems << QStringLiteral("a number cut with an ellipsis");
  }
  return problems;
}

// Where the glyphs of a text can be: its lines from the capitals' tops down to the baseline.
// The empty top of a line box and the descent may lie under another text by design.
QRect inkOf(const ShownText& text) {
  // With an ascent of 20, capitals 15 high and a descent of 5, the top moves down 5 px and the
  // bottom up 5 px. Only the outer edges move, so the gaps between wrapped lines still count as
  // ink.
  const QFontMetrics metrics(text.font);
  return text.room.adjusted(0, metrics.ascent() - metrics.capHeight(), 0, -metrics.descent());
}

// Texts of different widgets drawn over each other.
QStringList overlaps(const QList<ShownText>& texts) {
  QStringList problems;
  for (qsizetype i = 0; i < texts.size(); ++i) {
    for (qsizetype j = i + 1; j < texts.size(); ++j) {
      if (texts[i].owner == texts[j].owner) continue;
      const QRect common = inkOf(texts[i]) & inkOf(texts[j]);
      // A shared strip of up to 2 px in either direction is let pass; texts that do not meet give
      // an empty rectangle.
      if (common.width() > 2 && common.height() > 2) {
        problems << describe(texts[i]) + " overlaps " + describe(texts[j]);
      }
    }
  }
  return problems;
}

class Readability : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Readability, EveryTextIsReadableAndWhole) {
  if (test::runsUnderWine() && QGuiApplication::platformName() == QLatin1String("offscreen")) {
    GTEST_SKIP() << "offscreen on Windows lays text out with a FreeType engine of its own, whose "
                    "line heights and glyph coverage are neither Linux's nor those of the "
                    "engine that draws the display on Windows: this suite runs on the windows "
                    "platform there";
  }
  const ScreenCase& screen = GetParam();
  render::HomeRenderer renderer(renderOptions(screen));
  QWidget& shown = renderer.screen();
  const QList<ShownText> texts = shownTexts(shown);
  // Must hold one entry per text in the same order, since the loop pairs them by index.
  const QList<MeasuredContrast> contrasts = measureContrast(shown, texts);
  for (qsizetype i = 0; i < texts.size(); ++i) {
    for (const QString& problem : problemsOf(texts[i], contrasts[i])) {
      // ADD_FAILURE does not end the test, so one run lists every problem found on the screen.
      ADD_FAILURE() << screen.title().toStdString() << ": " << describe(texts[i]).toStdString()
                    << ": " << problem.toStdString();
    }
  }
  for (const QString& problem :
       overlaps(texts) + boxProblems(componentBoxes(shown), shown.rect())) {
    ADD_FAILURE() << screen.title().toStdString() << ": " << problem.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Readability, ::testing::ValuesIn(allScreenCases()),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           // gtest needs unique names of letters, digits and underscores:
                           // "open_order + unpair basic dark 800x480" becomes
                           // open_order_unpair_basic_dark_800x480. allScreenCases drops a case
                           // whose title it already has, which would otherwise repeat a name here.
                           return info.param.testName();
                         });

}  // namespace
}  // namespace gs::test
