#include "support/logger/stderr_output.h"

#include "support/settings/settings.h"

namespace gs {

void StderrOutput::output(const OutputEvent& event) {
  const QByteArray line = event.text().toUtf8() + '\n';
  // A closed or full stream must not stop logging; the other outputs still get the line.
  if (std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stream_) > 0) {
    std::fflush(stream_);
  }
}

bool StderrOutput::enabledBySettings() {
  const QString value = Settings::instance().logToStderr().trimmed().toLower();
  return value != QLatin1String("false") && value != QLatin1String("off") &&
         value != QLatin1String("0");
}

}  // namespace gs
