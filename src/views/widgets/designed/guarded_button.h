#pragma once

#include "views/widgets/designed/button_face.h"
#include "views/widgets/designed/haptic_widget.h"
#include "views/widgets/designed/tap_busy_guard.h"

#include <QWidget>

namespace gs {

// What the two designed buttons share: a painted face inside press feedback, the text
// upper-cased, and a tap action that runs once at a time.
class GuardedButton : public QWidget {
 public:
  void setText(const QString& text);
  void setOnTap(TapAction onTap) { onTap_ = std::move(onTap); }

  // The tap as the press feedback delivers it: nothing while disabled or busy.
  QCoro::Task<> tap();
  bool isBusy() const { return guard_.isBusy(); }

  HapticWidget* haptic() const { return haptic_; }
  ButtonFace* face() const { return face_; }

 protected:
  GuardedButton(ButtonFace::LookProvider look, const QString& text, double height, TapAction onTap,
                QWidget* parent);
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  ButtonFace* face_;
  HapticWidget* haptic_;
  TapAction onTap_;
  TapBusyGuard guard_;
};

}  // namespace gs
