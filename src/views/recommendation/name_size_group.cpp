/*
 * Keeps what members need and hands out the minimum; report and forget note the shared size before
 * their change, so refresh can tell whether it moved.
 */
#include "views/recommendation/name_size_group.h"

#include <limits>

namespace gs {

void NameSizeGroup::report(QWidget* member, double size) {
  // Infinity stands for an empty group, so a first report of 12 counts as a change.
  const double before = this->size(std::numeric_limits<double>::infinity());
  sizes_.insert(member, size);
  members_.insert(member, member);
  refresh(before);
}

void NameSizeGroup::forget(QWidget* member) {
  const double before = size(std::numeric_limits<double>::infinity());
  sizes_.remove(member);
  members_.remove(member);
  refresh(before);
}

double NameSizeGroup::size(double fallback) const {
  if (sizes_.isEmpty()) return fallback;
  double smallest = std::numeric_limits<double>::infinity();
  for (double size : sizes_) smallest = std::min(smallest, size);
  return smallest;
}

void NameSizeGroup::refresh(double before) {
  if (size(std::numeric_limits<double>::infinity()) == before) return;
  for (const QPointer<QWidget>& member : members_) {
    if (member) member->update();
  }
}

}  // namespace gs
