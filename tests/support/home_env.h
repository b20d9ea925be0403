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

// A text shown under `root`: a visible label's, named by its object name, or one that a visible
// widget draws itself, named by its role.
struct NamedText {
  QString name;
  QString text;
};
// All of them, in tree order.
QList<NamedText> namedTexts(const QWidget* root);
// The non-empty ones' texts, in tree order.
QStringList visibleTexts(const QWidget* root);

}  // namespace gs::test
