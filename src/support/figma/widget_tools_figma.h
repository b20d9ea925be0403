#pragma once

#include "support/events/tools_event_bus.h"
#include "support/timers/scheduler.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QSlider;
class QToolButton;

namespace gs {

// Wraps the application: while the mockup overlay is on, the page shrinks to a phone-width
// column under the downloaded design frame, drawn semi-transparent, with a panel that moves the
// frame and sets its transparency. While it is off, the page fills the window unchanged.
class WidgetToolsFigma : public QWidget {
 public:
  static constexpr int kPageWidth = 390;
  static constexpr int kImageWidth = 430;
  static constexpr int kImageBottomMargin = 100;
  static constexpr double kMinOffset = -2000;
  static constexpr double kMaxOffset = 4000;
  static constexpr milliseconds kRepeatAfter{500};
  static constexpr milliseconds kRepeatEvery{15};
  static constexpr double kRepeatStep = 0.2;
  static constexpr double kTapStep = 0.1;

  explicit WidgetToolsFigma(QWidget* page, QWidget* parent = nullptr);
  ~WidgetToolsFigma() override;

  double topOffset() const { return topOffset_; }
  double alpha() const { return alpha_; }
  bool isPanelExpanded() const { return panelExpanded_; }
  QWidget* panel() const { return panel_; }
  QWidget* page() const { return page_; }

  // A press of the minus (-1) or plus (+1) button, and its release.
  void pressStep(int direction);
  void releaseStep();
  void setTopOffset(double offset);
  void setAlpha(double alpha);
  void setPanelExpanded(bool expanded);
  // Reads the overlay's state again.
  void rebuild();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class FrameLayer;
  QWidget* buildPanel();
  QToolButton* stepButton(const QString& symbol, int direction);
  void layoutParts();
  void updatePanel();

  QPointer<QWidget> page_;
  QWidget* stack_;
  FrameLayer* frame_;
  QToolButton* expandButton_;
  QWidget* panel_ = nullptr;
  QLabel* status_ = nullptr;
  QWidget* controls_ = nullptr;
  QSlider* offsetSlider_ = nullptr;
  QSlider* alphaSlider_ = nullptr;
  QLabel* alphaLabel_ = nullptr;
  double topOffset_ = 0;
  double alpha_ = 0.7;
  bool panelExpanded_ = true;
  int direction_ = 0;
  bool repeating_ = false;
  std::unique_ptr<Timer> pressTimer_;
  std::unique_ptr<Timer> repeatTimer_;
  ScopedSubscription subscription_;
};

}  // namespace gs
