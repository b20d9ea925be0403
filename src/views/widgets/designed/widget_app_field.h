#pragma once

#include "core/models/text_style.h"
#include "views/widgets/designed/kit_animation.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QMarginsF>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;

namespace gs {

class WidgetAppDivider;

// The designed text field: a caption row that fades in over the right end, the centred input
// and an underline that shows focus and error.
class WidgetAppField : public QWidget {
 public:
  static constexpr milliseconds kCaptionFade{400};

  struct Options {
    QString hint;
    TextStyle hintStyle;
    TextStyle textStyle;
    QColor underlineColor;
    QMarginsF underlinePadding;
    std::function<void(const QString&)> onChanged;
  };

  explicit WidgetAppField(Options options, QWidget* parent = nullptr);

  // The text controller.
  QLineEdit* input() const { return input_; }

  void setCaption(const QString& caption);
  void setCaptionShown(bool shown);
  void setError(bool error);
  bool isError() const { return error_; }

  QColor captionColor() const;
  QColor underlineColor() const;
  QLabel* caption() const { return caption_; }
  WidgetAppDivider* underline() const { return underline_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  bool captionVisible() const;

  Options options_;
  QLabel* caption_;
  QGraphicsOpacityEffect* captionOpacity_;
  QLineEdit* input_;
  WidgetAppDivider* underline_;
  bool captionShown_ = false;
  bool error_ = false;
  KitAnimation captionFade_;
};

}  // namespace gs
