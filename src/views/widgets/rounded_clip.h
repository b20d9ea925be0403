#pragma once

class QWidget;

namespace gs {

// Clips the widget and its children to rounded corners of its current size (none for 0).
void clipRounded(QWidget* widget, double radius);

}  // namespace gs
