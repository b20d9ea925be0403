#pragma once

#include "views/widgets/designed/kit_animation.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace gs {

using TapAction = std::function<QCoro::Task<>()>;

// Runs a copy of the action, so that its captures outlive the widget that started it.
QCoro::Task<> runTapAction(TapAction action);

// Press feedback around any child: a tap shrinks the child about its centre by 5 % over
// 100 ms, lets it spring back and then runs the tap action. Taps on transparent parts of the
// child count too.
class HapticWidget : public QWidget {
 public:
  static constexpr double kPressDepth = 0.05;
  static constexpr milliseconds kPressDuration{100};

  explicit HapticWidget(QWidget* child, QWidget* parent = nullptr);

  void setOnTap(TapAction onTap) { onTap_ = std::move(onTap); }
  void setOnTapDown(std::function<void()> onTapDown) { onTapDown_ = std::move(onTapDown); }
  void setOnTapUp(std::function<void()> onTapUp) { onTapUp_ = std::move(onTapUp); }

  // The whole tap: press, spring back, then the action (its failure propagates).
  QCoro::Task<> tap();

  QWidget* child() const { return child_; }
  double pressValue() const { return press_.value(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void layoutChild();

  QPointer<QWidget> child_;
  TapAction onTap_;
  std::function<void()> onTapDown_;
  std::function<void()> onTapUp_;
  KitAnimation press_;
};

}  // namespace gs
