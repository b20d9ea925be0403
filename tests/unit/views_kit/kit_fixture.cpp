/*
 * Sets up what the kit tests share and gives them helpers for colours, pixels and assets. SetUp
 * registers the design services, then virtual time, then a navigator with the designed
 * transitions, and finally shows the window that widgets are placed in. useDesign() changes the
 * configuration that activeStyle() and so keyColor() read from, while pixel() and sameColor()
 * compare what a widget paints with those colours.
 */
#include "kit_fixture.h"

#include "design_env.h"

#include "core/services/style_switch.h"
#include "core/tools/tools_assets.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"
#include "views/widgets/designed/designed_transitions.h"
#include "views/widgets/designed/kit_style.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

namespace gs::test {

void KitTest::SetUp() {
  registerDesignEnvironment();
  time = &VirtualTime::install();
  auto& registry = Registry::instance();
  registry.registerLazySingleton<ToolsNavigator>();
  // Registered under the base type, so whoever asks for NavigatorTransitions gets the designed
  // ones.
  registry.registerLazySingleton<NavigatorTransitions>(
      [] { return std::make_shared<DesignedTransitions>(); });
  window.resize(1024, 768);
  window.show();
  QApplication::setActiveWindow(&window);  // focus needs an active window
}

void KitTest::TearDown() {
  // Widgets go before the registry that their looks read from is reset.
  qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void KitTest::useDesign(const QString& preset, Json design) {
  // Overwrites a preset already present in the given design.
  design["preset"] = preset.toStdString();
  useDesignConfig(std::move(design));
}

// An unknown key gives an invalid colour instead of failing.
QColor keyColor(const char* key) { return activeStyle().color(key).value_or(QColor()); }

QColor blend(const QColor& under, const QColor& over) {
  const double a = over.alphaF();
  // Adding 0.5 before the cut to int rounds to nearest: white at alpha 26 over black gives 26. The
  // result is opaque.
  const auto mix = [a](int u, int o) { return int(u * (1 - a) + o * a + 0.5); };
  return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                mix(under.blue(), over.blue()));
}

QColor pixel(QWidget* widget, QPoint at) {
  // Like grab(), but over a transparent background so that alpha shows.
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined data, so it must be cleared before drawing.
  image.fill(Qt::transparent);
  // DrawChildren without DrawWindowBackground keeps the unpainted parts transparent.
  widget->render(&image, {}, {}, QWidget::DrawChildren);
  return image.pixelColor(at);
}

::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected, int tolerance) {
  const bool close = std::abs(actual.red() - expected.red()) <= tolerance &&
                     std::abs(actual.green() - expected.green()) <= tolerance &&
                     std::abs(actual.blue() - expected.blue()) <= tolerance &&
                     std::abs(actual.alpha() - expected.alpha()) <= tolerance;
  if (close) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour " << actual.name(QColor::HexArgb).toStdString() << " expected "
         << expected.name(QColor::HexArgb).toStdString();
}

void writeAsset(const QString& assetPath, const QByteArray& bytes) {
  const QString path = ToolsAssets::filePath(assetPath);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // A short write counts as a failure too, so a test can't go on with half an asset.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write test asset");
  }
}

QByteArray squareSvg() {
  return QByteArrayLiteral(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
      R"(<rect width="10" height="10" fill="#000000"/></svg>)");
}

}  // namespace gs::test
