/*
 * Brings up the services a home screen needs, each step blocking until it is done, and reads back
 * the texts a widget tree would show. The registrations must come first, since the later steps
 * locate services in order to initialise them.
 */
#include "home_env.h"

#include "app/configs/config_product.h"
#include "app/di/setup_di.h"
#include "app/services/service_display_scale.h"
#include "core/services/service_drovik_build_config.h"
#include "core/translate/translate.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "views/display_views.h"
#include "views/widgets/text/painted_text.h"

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

QList<NamedText> namedTexts(const QWidget* root) {
  QList<NamedText> texts;
  for (const QWidget* widget : root->findChildren<QWidget*>()) {
    // Asks whether the widget would show if `root` did, so `root` itself need not be on screen.
    // Anything under a hidden parent is left out.
    if (!widget->isVisibleTo(root)) continue;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      texts.append({label->objectName(), label->text()});
    }
    // Not an else branch: a label that also paints texts contributes both, its label text first.
    if (const auto* source = dynamic_cast<const PaintedTextSource*>(widget)) {
      for (const PaintedText& text : source->paintedTexts()) texts.append({text.role, text.text});
    }
  }
  return texts;
}

QStringList visibleTexts(const QWidget* root) {
  QStringList texts;
  for (const NamedText& named : namedTexts(root)) {
    // Trimming serves only the test for emptiness; the text is returned with its spaces.
    if (!named.text.trimmed().isEmpty()) texts << named.text;
  }
  return texts;
}

}  // namespace gs::test
