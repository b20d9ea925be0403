#pragma once

#include <QWidget>

namespace gs {

// The developer screen's mockup settings: the frame's link (every change starts a download)
// and the switch that lays the frame over the application.
class WidgetDebugFigma : public QWidget {
 public:
  explicit WidgetDebugFigma(QWidget* parent = nullptr);
};

}  // namespace gs
