/*
 * Empties a layout item by item, and dresses a widget as a black, focusable page with one column
 * in it.
 */
#include "support/tools/layout_tools.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace gs {

void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    // takeAt hands the item over to the caller, so it is deleted here; the widget it held is not
    // its property and goes through deleteLater.
    delete item;
  }
}

QVBoxLayout* developerPageColumn(QWidget* page) {
  page->setFocusPolicy(Qt::StrongFocus);
  page->setAutoFillBackground(true);
  QPalette colours = page->palette();
  colours.setColor(QPalette::Window, Qt::black);
  page->setPalette(colours);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(8, 8, 8, 8);
  return column;
}

}  // namespace gs
