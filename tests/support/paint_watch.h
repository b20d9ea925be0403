/*
 * Records paint events through Qt event filters and lets them all continue to their widgets.
 * Without a root, it notes the object names of the widgets given to watch(); once watchInside()
 * sets one, a filter on the whole application sees every paint and only those at or below the root
 * count.
 */
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace gs::test {

// Names the watched widgets that were painted.
class PaintWatch : public QObject {
 public:
  void watch(QWidget* widget) { widget->installEventFilter(this); }
  // Every widget inside `root`, those made later included.
  void watchInside(QWidget* root) {
    root_ = root;
    qApp->installEventFilter(this);
  }
  QStringList painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    if (!root_) {
      painted << watched->objectName();
    } else if (auto* widget = qobject_cast<QWidget*>(watched);
               widget && (widget == root_ || root_->isAncestorOf(widget))) {
      painted << (widget->objectName().isEmpty() ? widget->metaObject()->className()
                                                 : widget->objectName());
    }
    return false;
  }

 private:
  QPointer<QWidget> root_;
};

}  // namespace gs::test
