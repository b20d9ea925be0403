// Whole processes, started seven times each: the render tool up to the first painted frame of
// the home screen with a 50-line order, against a bare window that paints one frame (the
// floor). Both print the steady clock at the end of their first frame; the time from just
// before the start to it is the start-to-first-frame time. The time to the process's exit is
// reported beside it. The starts take turns, so that a change in the machine's load reaches
// both programs; one start of each before them, unmeasured, reads the libraries from disk.
#include "repaint_bench.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace gs;
using Clock = std::chrono::steady_clock;
using Command = std::vector<std::string>;

constexpr int kStarts = 7;

struct Start {
  double toFirstFrameMs;
  double toExitMs;
};

std::optional<Clock::time_point> firstFrameIn(const QByteArray& output) {
  static const QRegularExpression line(QStringLiteral("^first frame at (\\d+) ns$"),
                                       QRegularExpression::MultilineOption);
  const auto match = line.match(QString::fromUtf8(output));
  if (!match.hasMatch()) return std::nullopt;
  return Clock::time_point(std::chrono::nanoseconds(match.captured(1).toLongLong()));
}

// Spawns `command` with its standard output on `pipeWrite`; its pid, or none.
std::optional<pid_t> spawn(const Command& command, int pipeWrite) {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeWrite, STDOUT_FILENO);
  pid_t child = 0;
  const int failed = posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? std::nullopt : std::optional(child);
}

QByteArray readAll(int fd) {
  QByteArray output;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) output.append(buffer, got);
  return output;
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// None when the program did not start, failed or printed no first frame.
std::optional<Start> startOnce(const Command& command) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const auto started = Clock::now();
  const auto child = spawn(command, fds[1]);
  close(fds[1]);
  const QByteArray output = readAll(fds[0]);
  close(fds[0]);
  int status = 0;
  if (!child || waitpid(*child, &status, 0) != *child) return std::nullopt;
  const auto exited = Clock::now();
  const auto frame = firstFrameIn(output);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !frame) return std::nullopt;
  return Start{msBetween(started, *frame), msBetween(started, exited)};
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

struct Samples {
  std::vector<double> toFirstFrame;
  std::vector<double> toExit;

  void add(const Start& start) {
    toFirstFrame.push_back(start.toFirstFrameMs);
    toExit.push_back(start.toExitMs);
  }
};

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
  Samples floorRuns;
  Samples toolRuns;
  bool failed = false;
  for (auto _ : state) {
    failed = !startOnce(floor) || !startOnce(tool);
    for (int i = 0; i < kStarts && !failed; ++i) {
      const auto floorRun = startOnce(floor);
      const auto toolRun = startOnce(tool);
      failed = !floorRun || !toolRun;
      if (failed) break;
      floorRuns.add(*floorRun);
      toolRuns.add(*toolRun);
    }
  }
  if (failed) {
    state.SkipWithError("a program did not start, painted no frame or failed");
    return;
  }
  state.counters["floor_ms"] = median(floorRuns.toFirstFrame);
  state.counters["first_frame_ms"] = median(toolRuns.toFirstFrame);
  state.counters["ratio"] = median(toolRuns.toFirstFrame) / median(floorRuns.toFirstFrame);
  state.counters["floor_exit_ms"] = median(floorRuns.toExit);
  state.counters["first_frame_exit_ms"] = median(toolRuns.toExit);
}
BENCHMARK(BM_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
