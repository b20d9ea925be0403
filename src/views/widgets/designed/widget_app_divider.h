#pragma once

#include <QColor>
#include <QMarginsF>
#include <QWidget>

#include <optional>

namespace gs {

// A designed line: full width (or full height when vertical), the style's divider size thick
// unless told otherwise, inside a margin.
class WidgetAppDivider : public QWidget {
 public:
  struct Options {
    QMarginsF margin;
    std::optional<QColor> color;
    std::optional<double> thickness;
    bool vertical = false;
    bool alternateColor = false;  // modern only: basic_3 instead of basic_2
  };

  explicit WidgetAppDivider(QWidget* parent = nullptr) : WidgetAppDivider(Options(), parent) {}
  explicit WidgetAppDivider(Options options, QWidget* parent = nullptr);

  void setColor(std::optional<QColor> color);
  // Takes the style's size and colours again.
  void rebuild();

  double thickness() const;
  QColor color() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Options options_;
};

}  // namespace gs
