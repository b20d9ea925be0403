#pragma once

// The screen size the benchmarks draw at: GS_BENCH_SIZE (WIDTHxHEIGHT, "3840x2160"), else each
// benchmark's own size. A value that is no size ends the benchmark with exit code 2.
#include <QRegularExpression>
#include <QSize>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace gs::bench {

inline QSize benchScreenSize(QSize fallback) {
  const QString value = qEnvironmentVariable("GS_BENCH_SIZE");
  if (value.isEmpty()) return fallback;
  static const QRegularExpression pattern(QStringLiteral("^([1-9]\\d{1,4})x([1-9]\\d{1,4})$"));
  const auto match = pattern.match(value);
  if (!match.hasMatch()) {
    std::fprintf(stderr, "GS_BENCH_SIZE must be WIDTHxHEIGHT (3840x2160), got \"%s\"\n",
                 qPrintable(value));
    std::exit(2);
  }
  return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// The size as the render tool and the first-frame floor take it.
inline QString sizeArgument(QSize size) {
  return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

}  // namespace gs::bench
