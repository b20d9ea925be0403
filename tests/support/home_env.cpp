#include "home_env.h"

#include "app/configs/config_product.h"
#include "app/di/setup_di.h"
#include "app/services/service_display_scale.h"
#include "core/services/service_drovik_build_config.h"
#include "core/translate/translate.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "views/display_views.h"

#include <QCoro/QCoroTask>
#include <QLabel>

namespace gs::test {

void setUpHomeServices(QSize screen) {
  Registry::instance().registerInstance<Config>(std::make_shared<ConfigProduct>());
  QCoro::waitFor(setupDI());
  registerViewServices();
  QCoro::waitFor(locate<ToolsStorage>()->init());
  locate<Translate>()->init();
  locate<ServiceDrovikBuildConfig>()->initFromFile();
  locate<ServiceDisplayScale>()->init(QSizeF(screen), 1.0);
}

QStringList visibleTexts(const QWidget* root) {
  QStringList texts;
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    if (!label->text().trimmed().isEmpty() && label->isVisibleTo(root)) texts << label->text();
  }
  return texts;
}

}  // namespace gs::test
