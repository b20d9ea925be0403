#pragma once

#include "input.h"
#include "support/json/json_serializable_model.h"
#include "virtual_time.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace gs::test {

// The design services on virtual time, a shown window to put components in, and helpers to
// choose the style, tap and sample pixels.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A build configuration whose design is `design` (an object) with the preset set.
  void useDesign(const QString& preset, Json design = Json::object());
  // Puts `widget` in the window at `size` and shows it.
  template <class W>
  W* place(W* widget, QSize size) {
    widget->setParent(&window);
    widget->setGeometry(QRect(QPoint(0, 0), size));
    widget->show();
    return widget;
  }

  VirtualTime* time = nullptr;
  QWidget window;
};

// The colour `key` of the active style.
QColor keyColor(const char* key);
// `over` drawn on `under` with its alpha.
QColor blend(const QColor& under, const QColor& over);
// The widget's own pixel (its background left transparent).
QColor pixel(QWidget* widget, QPoint at);
// Every colour channel within `tolerance`.
::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected,
                                     int tolerance = 3);


// Writes an installation asset ("assets/..." path) into this test's assets folder.
void writeAsset(const QString& assetPath, const QByteArray& bytes);
// A small square vector image filled black.
QByteArray squareSvg();

}  // namespace gs::test
