#pragma once

#include "virtual_time.h"

#include <QObject>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace gs::test {

// Records the folders the desktop share asks the file manager to open.
class OpenedUrls : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url) { urls << url; }
};

// The design services under the shipped build configuration, on virtual time, with a navigator
// host in a shown 1024 x 768 window and the developer icon asset installed.
class DevToolsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Turns debug mode on as the boot sequence does.
  static void enableDebugMode();
  // The page on top of the navigator.
  static QWidget* topPage();
  // Writes the window's picture to GS_SCREENS_DIR, when set.
  void saveScreen(const QString& name);

  VirtualTime* time = nullptr;
  QWidget window;
  QWidget* host = nullptr;
  OpenedUrls opened;
};

void press(QWidget* widget, QPoint at = {5, 5});
void moveTo(QWidget* widget, QPoint at);
void release(QWidget* widget, QPoint at = {5, 5});
void pressAndRelease(QWidget* widget);

}  // namespace gs::test
