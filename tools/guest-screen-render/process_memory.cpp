/*
 * Looks up one labelled line of the kernel's per-process status text and turns its kB figure into
 * MB: "VmRSS:   20480 kB" gives 20.0, and a missing label gives 0.
 */
#include "process_memory.h"

#include <QByteArray>
#include <QFile>

namespace gs::render {

namespace {

double statusFieldMb(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) {
      return line.mid(field.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
  }
  return 0;
}

}  // namespace

double residentMb() { return statusFieldMb("VmRSS:"); }

double peakResidentMb() { return statusFieldMb("VmHWM:"); }

}  // namespace gs::render
