#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace gs {

// The display is one window; modal routes are pages stacked over its content, each filling the
// host. The host is the root of the window's content; without one there is no navigator.
class ToolsNavigator : public QObject {
  Q_OBJECT

 public:
  void setHost(QWidget* host);
  QWidget* host() const { return host_; }

  // Shows `screen` above every page and completes with the result it is popped with. The page
  // is named after its class (its route name).
  QCoro::Task<QVariant> push(QWidget* context, QWidget* screen);
  // Removes the top page; nothing when no page is pushed (the home cannot be popped).
  void pop(QWidget* context, const QVariant& result = {});
  void clearBackStack(QWidget* context);

  bool canPop() const { return !pages_.empty(); }
  QWidget* topPage() const { return pages_.empty() ? nullptr : pages_.back().data(); }

 signals:
  void popped(QWidget* page, QVariant result);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> host_;
  std::vector<QPointer<QWidget>> pages_;
};

}  // namespace gs
