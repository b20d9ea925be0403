// Whole processes, started seven times each: the render tool up to the first painted frame of
// the home screen with a 50-line order, against two floors: a bare window that paints one line
// of text in the display's fonts (the text floor, which the ratio is taken to) and one that
// paints nothing. All print the steady clock at the end of their first frame; the time from just
// before the start to it is the start-to-first-frame time. The time to the process's exit is
// reported beside it. The starts take turns, so that a change in the machine's load reaches
// every program; one start of each before them, unmeasured, reads the libraries from disk.
// GS_BENCH_SIZE sets the window's size (1920x1080).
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

// One program of the turns: its command and its starts.
struct Contender {
  Command command;
  Samples runs;
};

// Starts every contender once, in turn; false when one failed.
bool startEachOnce(std::vector<Contender>& contenders, bool record) {
  for (Contender& contender : contenders) {
    const auto start = startOnce(contender.command);
    if (!start) return false;
    if (record) contender.runs.add(*start);
  }
  return true;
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
  const std::string size = bench::sizeArgument(bench::screenSize()).toStdString();
  std::vector<Contender> contenders{
      {{GS_FLOOR_BINARY, "--size", size}, {}},
      {{GS_FLOOR_BINARY, "--text", "--size", size}, {}},
      {{GS_RENDER_BINARY, "--context", context.toStdString(), "--size", size, "--first-frame"}, {}}};
  bool failed = false;
  for (auto _ : state) {
    failed = !startEachOnce(contenders, false);
    for (int i = 0; i < kStarts && !failed; ++i) failed = !startEachOnce(contenders, true);
  }
  if (failed) {
    state.SkipWithError("a program did not start, painted no frame or failed");
    return;
  }
  const Samples& bare = contenders[0].runs;
  const Samples& text = contenders[1].runs;
  const Samples& tool = contenders[2].runs;
  state.counters["floor_ms"] = median(bare.toFirstFrame);
  state.counters["text_floor_ms"] = median(text.toFirstFrame);
  state.counters["first_frame_ms"] = median(tool.toFirstFrame);
  state.counters["ratio"] = median(tool.toFirstFrame) / median(text.toFirstFrame);
  state.counters["floor_exit_ms"] = median(bare.toExit);
  state.counters["text_floor_exit_ms"] = median(text.toExit);
  state.counters["first_frame_exit_ms"] = median(tool.toExit);
}
BENCHMARK(BM_FirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
