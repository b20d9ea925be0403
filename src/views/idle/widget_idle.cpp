/*
 * Shows the greeting images as carousel pages inside a scaffold that fills the widget. The
 * carousel asks for the image count and for each page through callbacks that read the context
 * anew, while shown_ records the list last put on display. rebuild() compares the two and tells
 * the carousel when they differ. Image failures come back through the hooks set in buildPage and
 * lead to the same rebuild().
 */
#include "views/idle/widget_idle.h"

#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "core/ui/display_scale.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "views/widgets/designed/widget_app_scaffold.h"
#include "views/widgets/image_cache/failed_images.h"
#include "views/widgets/image_cache/warm_image_file.h"
#include "views/widgets/image_cache/widget_network_image.h"
#include "views/widgets/designed/kit_style.h"

#include <QCoreApplication>

namespace gs {

namespace {
constexpr double kIndicatorPadding = 20;
}  // namespace

WidgetIdle::WidgetIdle(QWidget* parent)
    : QWidget(parent),
      carousel_(new WidgetCarousel({[] { return static_cast<int>(images().size()); },
                                    [this](int index) { return buildPage(index); }},
                                   0)),
      scaffold_(new WidgetAppScaffold(QStringLiteral("HomeScreen_ScaffoldKey"), carousel_,
                                      styleColor("plain_1", "basic_3", "general"), std::nullopt,
                                      false, this)) {
  carousel_->setIndicatorBottomPadding(h(kIndicatorPadding));
  for (const QString& url : images()) {
    warmImageFile(url, defaultImageSource());
  }
  rebuild();
}

QStringList WidgetIdle::images() { return locate<ServiceAppContext>()->getGreetingPromoImages(); }

// Contexts keep coming while no order is open, most of them with the same images.
void WidgetIdle::rebuild() {
  QStringList urls = images();
  // shown_ starts without a value, so the constructor's call gets past this check even when the
  // list is empty, and the scaffold is then hidden.
  if (urls == shown_) return;
  scaffold_->setVisible(!urls.isEmpty());
  shown_ = std::move(urls);
  carousel_->itemsChanged();
  update();
}

QWidget* WidgetIdle::buildPage(int index) {
  const QStringList urls = images();
  // The list is read again here and may have shrunk since the carousel took its count: index 2
  // with two images left gives no page.
  if (index >= urls.size()) return nullptr;
  const QString url = urls.at(index);
  const QPointer<WidgetIdle> self(this);
  WidgetNetworkImage::Hooks hooks;
  hooks.errorListener = [self, url](const QString& error) {
    logE(QStringLiteral("Failed show ") + url, error);
    if (self && markImageFailed(url)) self->rebuild();
  };
  hooks.errorWidget = [self, url](const QString& error) -> QWidget* {
    logE(QStringLiteral("errorWidget ") + url, error);
    if (markImageFailed(url)) {
      // Queued so that the rebuild does not run inside the image widget's own request for an error
      // widget. The call is bound to the application object, not to this widget, so self is
      // checked again when it runs.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [self] { if (self) self->rebuild(); }, Qt::QueuedConnection);
    }
    return nullptr;
  };
  // A landscape slide cut to a portrait screen would lose most of its width, its texts
  // with it: there it is shown whole across the width, on the screen's ground.
  const bool portrait = locate<ServiceDisplayScale>()->isPortrait();
  return new WidgetNetworkImage(url, portrait ? ImageFit::fitWidth : ImageFit::cover,
                                std::move(hooks));
}

void WidgetIdle::resizeEvent(QResizeEvent*) { scaffold_->setGeometry(rect()); }

}  // namespace gs
