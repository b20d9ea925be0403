#pragma once

#include <QSizeF>
#include <QWidget>

namespace gs {

// The client's avatar in a circle: the image at `url`, else (also when it fails) the design's
// placeholder.
class WidgetProfileImage : public QWidget {
 public:
  WidgetProfileImage(QSizeF size, const QString& url, QWidget* parent = nullptr);

  // The placeholder image source ("assets/..." or a URL), none for the default placeholder.
  static std::optional<QString> placeholderSource();
  QWidget* content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* makePlaceholder();
  void showPlaceholder();

  QWidget* content_ = nullptr;
};

}  // namespace gs
