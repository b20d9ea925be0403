/*
 * Fills a fixed-size box with one child, content_, and masks the box to a circle. The child is a
 * network image, or the placeholder when the URL is empty or the load fails. resizeEvent() gives
 * the first child its geometry and keeps the mask in step with the size.
 */
#include "views/widgets/guest/widget_profile_image.h"

#include "core/services/style_switch.h"
#include "views/widgets/design_image/widget_design_image.h"
#include "views/widgets/image_cache/widget_network_image.h"
#include "views/widgets/rounded_clip.h"
#include "views/widgets/designed/kit_style.h"

#include <QCoreApplication>

namespace gs {

namespace {
// Beyond half the side the radius is capped, so a 50 by 50 box gets 25, a circle.
constexpr double kCircle = 999;
const QString kDefaultAvatar = QStringLiteral("assets/images/profile_male.svg");
}  // namespace

WidgetProfileImage::WidgetProfileImage(QSizeF size, const QString& url, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("WidgetProfileImage"));
  setFixedSize(size.toSize());
  if (url.isEmpty()) {
    content_ = makePlaceholder();
    return;
  }
  // The queued call below belongs to the application object and can outlive this widget, hence the
  // guarded pointer.
  const QPointer<WidgetProfileImage> self(this);
  WidgetNetworkImage::Hooks hooks;
  hooks.errorWidget = [self](const QString&) -> QWidget* {
    // Swapped after the failure has been handled, in place of the image.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self] { if (self) self->showPlaceholder(); },
        Qt::QueuedConnection);
    return nullptr;
  };
  content_ = new WidgetNetworkImage(url, ImageFit::cover, std::move(hooks), nullptr, this);
}

void WidgetProfileImage::showPlaceholder() {
  // Deletes the image view at once, which is why this must not run inside that view's own failure
  // hook.
  delete content_;
  content_ = makePlaceholder();
  content_->setGeometry(rect());
  // A child added to a visible parent stays hidden until shown.
  content_->show();
}

std::optional<QString> WidgetProfileImage::placeholderSource() {
  const DesignConfig& design = currentDesignConfig();
  const std::optional<QString> neutral = design.avatarPlaceholderNeutral();
  // A neutral avatar wins; with just a female or male one set, the bundled avatar is the source.
  if (!design.avatarPlaceholderFemale() && !design.avatarPlaceholderMale() && !neutral) {
    return std::nullopt;
  }
  return neutral ? designImageSource(*neutral) : kDefaultAvatar;
}

QWidget* WidgetProfileImage::makePlaceholder() {
  const QColor figure = styleColor("basic_1", "basic_1", "basic_1");
  const std::optional<QString> source = placeholderSource();
  if (!source) {
    return new WidgetDesignImage(
        kDefaultAvatar,
        {ImageFit::cover, Qt::AlignCenter, figure, styleColor("general", "general", "general")},
        this);
  }
  return new WidgetDesignImage(*source, {ImageFit::cover, Qt::AlignCenter, std::nullopt, figure},
                               this);
}

void WidgetProfileImage::resizeEvent(QResizeEvent*) {
  if (content_) content_->setGeometry(rect());
  clipRounded(this, kCircle);
}

}  // namespace gs
