// Process start to exit, whole processes: the render tool up to the first painted frame of the
// home screen with a 50-line order, against a bare window that paints one frame (the floor).
// Seven starts of each, taken in turns so that a change in the machine's load reaches both;
// one start of each before them, unmeasured, reads the libraries from disk. Reports both
// medians and their ratio.
#include "repaint_bench.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace gs;

constexpr int kStarts = 7;

using Command = std::vector<std::string>;

// Milliseconds from spawning `command` to its exit; none when it did not start or failed.
std::optional<double> startToExit(const Command& command) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv.front(), nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return std::nullopt;
  const double took = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return took;
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

bool writeFile(const QString& path, const std::string& content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(QByteArray::fromStdString(content)) == qint64(content.size());
}

void BM_FirstFrame(benchmark::State& state) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir scratch;
  const QString context = scratch.filePath(QStringLiteral("order_50_lines.json"));
  if (!scratch.isValid() || !writeFile(context, bench::orderJson(0, 50).dump())) {
    state.SkipWithError("cannot write the 50-line context");
    return;
  }
  const Command floor{GS_FLOOR_BINARY};
  const Command tool{GS_RENDER_BINARY, "--context", context.toStdString(), "--first-frame"};
  std::vector<double> floorMs;
  std::vector<double> toolMs;
  bool failed = false;
  for (auto _ : state) {
    failed = !startToExit(floor) || !startToExit(tool);
    for (int i = 0; i < kStarts && !failed; ++i) {
      const auto floorTook = startToExit(floor);
      const auto toolTook = startToExit(tool);
      failed = !floorTook || !toolTook;
      if (!failed) {
        floorMs.push_back(*floorTook);
        toolMs.push_back(*toolTook);
      }
    }
  }
  if (failed) {
    state.SkipWithError("a program did not start, did not paint or failed");
    return;
  }
  state.counters["floor_median_ms"] = median(floorMs);
  state.counters["first_frame_median_ms"] = median(toolMs);
  state.counters["ratio"] = median(toolMs) / median(floorMs);
}
BENCHMARK(BM_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
