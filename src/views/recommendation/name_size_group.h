#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace gs {

// Texts that share one font size: the smallest that any member needs.
class NameSizeGroup {
 public:
  // Records what the member needs; members are redrawn when the shared size changes.
  void report(QWidget* member, double size);
  void forget(QWidget* member);
  // The shared size, or `fallback` while nobody reported.
  double size(double fallback) const;

 private:
  void refresh(double before);

  QHash<QWidget*, double> sizes_;
  QHash<QWidget*, QPointer<QWidget>> members_;
};

}  // namespace gs
