#pragma once

#include "support/debug/debug_payload.h"

#include <QColor>
#include <QPointer>
#include <QSvgRenderer>
#include <QWidget>

#include <functional>
#include <optional>

namespace gs {

// The developer's bug icon in a screen's bottom-right corner: a tap shows the screen's debug
// payload in the viewer, a long press opens the developer screen, and dragging it away hides it
// for as long as this overlay lives. It lies over the screen's own views and under the pages
// pushed onto the screen.
class DebugOverlay : public QWidget {
 public:
  using PayloadSource = std::function<std::optional<DebugPayload>()>;
  struct Look {
    QColor icon;
    QColor background;
  };
  static constexpr int kIconSize = 32;
  static constexpr int kPadding = 4;
  static constexpr int kMargin = 4;
  static constexpr double kOpacity = 0.6;
  static inline const QString kIconAsset = QStringLiteral("icons/bug.32.svg");

  // The icon over `screen`, or none when debug mode is off.
  static DebugOverlay* attach(QWidget* screen, bool enabled, PayloadSource onTap,
                              std::function<void()> onLongPress, Look look);

  // Shows the payload in the viewer, over every page.
  static void showPayload(DebugPayload payload);

  const Look& look() const { return look_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  DebugOverlay(QWidget* screen, PayloadSource onTap, Look look);
  void placeInCorner();

  QSvgRenderer icon_;
  PayloadSource onTap_;
  Look look_;
};

}  // namespace gs
