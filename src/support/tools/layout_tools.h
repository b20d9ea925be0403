#pragma once

class QLayout;
class QVBoxLayout;
class QWidget;

namespace gs {

// Takes every item out of the layout. Widgets leave their parent at once and are deleted on
// the next turn of the event loop, as one of them may be handling the tap that asked for this.
void clearLayout(QLayout* layout);
// A full-screen developer page: black, taking the keys, with an 8-pixel framed column.
QVBoxLayout* developerPageColumn(QWidget* page);

}  // namespace gs
