#pragma once

#include "app/models/app_context.h"
#include "fake_backend.h"
#include "support/logger/log_event.h"
#include "virtual_time.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace gs::test {

// Keeps every log line written while registered as the logger's only output.
class HomeLogCapture : public LogOutput {
 public:
  void output(const OutputEvent& event) override { messages << event.origin.message; }
  QStringList messages;
};

// The application's services on virtual time, the design of the installation's build
// configuration (with `preset` when given) and a display of `screen` logical pixels.
class HomeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void setDisplay(QSize screen);
  void setPreset(const char* preset);
  // Decodes and sets the context; returns it.
  void setContext(const Json& context);
  void setFixtureContext(const QString& name);

  VirtualTime* time = nullptr;
  std::shared_ptr<HomeLogCapture> logs;
};

// HomeTest with the backend on loopback and a shown window that hosts the navigator's windows.
class HostedHomeTest : public HomeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stores the backend's sample start payload.
  static void pair();
  static QStringList routes();
  // The content of the top window (the dialog inside its host), if it is a W.
  template <class W>
  static W* top() {
    return dynamic_cast<W*>(topContent());
  }
  static QWidget* topContent();

  FakeBackend backend;
  QWidget window;
};

// An open order context around `order` (keys of the order record).
Json openOrder(Json order, const char* roundingRule = "Down");
// One plain line.
Json plainLine(const char* name, Json quantity, Json cost, Json productModifiers = Json::array(),
               Json lineModifiers = Json::array());
Json modifier(const char* name, Json quantity, Json cost);

// Texts under `root` of this name, in tree order: of the visible labels with this object name
// and the visible widgets' own texts of this role.
QStringList textsOf(const QWidget* root, const char* name);
QString textOf(const QWidget* root, const char* objectName);
// The colour a styled label draws with.
QColor colorOf(const QWidget* root, const char* objectName);

}  // namespace gs::test
