#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace gs::test {

// The display's services as the boot leaves them for the home screen: the product
// configuration, every registration of the application, the key-value store, the text catalogue, the installation's build
// configuration (read from the assets directory) and a display of `screen` logical pixels.
// Blocks until done; the caller picks the logger afterwards.
void setUpHomeServices(QSize screen);

// Texts of the visible, non-empty labels under `root`, in tree order.
QStringList visibleTexts(const QWidget* root);

}  // namespace gs::test
