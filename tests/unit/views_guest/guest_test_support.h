#pragma once

#include "app/di/setup_di.h"
#include "app/models/app_context.h"
#include "app/services/service_app_context.h"
#include "core/models/build_config.h"
#include "core/services/service_drovik_build_config.h"
#include "design_env.h"
#include "recorders.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "test_env.h"
#include "views/display_views.h"
#include "virtual_time.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace gs::test {

// The application's registrations, virtual time and recorded logs.
class GuestViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto setup = setupDI();
    runTask(std::move(setup));
    registerViewServices();
    auto storage = locate<ToolsStorage>()->init();
    runTask(std::move(storage));
    logs = recordLogs();
    time = &VirtualTime::install();
  }


  void setContext(const Json& context) {
    locate<ServiceAppContext>()->setContext(AppContext::fromJson(context));
    QCoreApplication::sendPostedEvents();  // the home screen rebuilds on the loop's next turn
  }

  // An open order with the loyalty block.
  static Json orderWithLoyalty(const Json& loyalty, const Json& client = nullptr) {
    Json order{{"loyalty", loyalty}};
    if (!client.is_null()) order["client"] = client;
    return Json{{"orderOpened", true}, {"order", order}};
  }

  static Json recommendation(const std::string& name, const std::string& url = {}) {
    return Json{{"name", name}, {"imageUrl", url}, {"price", 100}};
  }
  static Json promotion(const std::string& name, const std::string& url = {}) {
    return Json{{"name", name}, {"imageUrl", url}, {"tags", Json::array()}};
  }

  // Shows the widget at a fixed size and lets pending layout run.
  static void show(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    QCoreApplication::processEvents();
  }

  std::shared_ptr<RecordingLogOutput> logs;
  VirtualTime* time = nullptr;
};

}  // namespace gs::test
