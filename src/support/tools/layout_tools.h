#pragma once

class QLayout;

namespace gs {

// Takes every item out of the layout. Widgets leave their parent at once and are deleted on
// the next turn of the event loop, as one of them may be handling the tap that asked for this.
void clearLayout(QLayout* layout);

}  // namespace gs
