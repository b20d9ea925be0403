/*
 * Writes stamped boot lines to the debug channel and, while it accepts them, to standard output,
 * and times named steps. begin() stores a stopwatch reading under the step's name and end() takes
 * it out again to work out the duration. The header's step template puts both around a coroutine
 * body and passes an exception to fail(), which logs it and then rethrows or lets the boot go on.
 * Lines meet in logAt(), which prepares the console before the first one.
 */
#include "app/boot/boot_logger.h"

#include "support/platform/console.h"
#include "support/registry/registry.h"

#include <QString>

#include <typeinfo>

namespace gs {

namespace {

std::unique_ptr<BootLogger>& slot() {
  static std::unique_ptr<BootLogger> logger;
  return logger;
}

// C++ exceptions carry no stack; the dynamic type is the most useful trace we have.
QString stackText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return readableTypeName(typeid(e));
  } catch (...) {
    return QStringLiteral("unknown exception type");
  }
}

}  // namespace

BootLogger::BootLogger(std::shared_ptr<Console> console) : console_(std::move(console)) {}

BootLogger& BootLogger::instance() {
  // The constructor is private, which rules out std::make_unique here.
  if (!slot()) slot().reset(new BootLogger(std::make_shared<Console>()));
  return *slot();
}

void BootLogger::resetInstance(std::shared_ptr<Console> console) {
  // Destroys the previous logger: a reference from instance() or a timer from startHangHints(),
  // whose callback holds `this`, must not outlive it.
  slot().reset(new BootLogger(std::move(console)));
}

bool BootLogger::envFlag(const char* name) {
  const QString value = qEnvironmentVariable(name);
  // An unset variable reads as an empty string and so as false; "TRUE" counts, "yes" does not.
  return value == QLatin1String("1") ||
         value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void BootLogger::ensureConsole() {
  if (consoleEnsured_) return;
  consoleEnsured_ = true;
  if (envFlag("BOOT_LOGGER_CAPTURE")) return;
  if (envFlag("BOOT_LOGGER_CONSOLE")) {
    console_->allocate();
    // A verdict reached before the console existed may no longer hold, so canWriteStdout() has to
    // probe again.
    stdoutWritable_.reset();
  }
}

bool BootLogger::canWriteStdout() {
  if (!stdoutWritable_) {
    stdoutWritable_ = envFlag("BOOT_LOGGER_CAPTURE") || console_->stdoutIsWritable();
  }
  return *stdoutWritable_;
}

void BootLogger::log(const QString& text) { logAt(stopwatch_.elapsed(), text); }

void BootLogger::logAt(std::chrono::microseconds at, const QString& text) {
  ensureConsole();
  // Whole milliseconds, rounded down: 1234567 us gives "+1234ms". The text is appended after
  // arg(), so a "%1" inside it stays as it is.
  const QString line = QStringLiteral("[BOOT +%1ms] ").arg(at.count() / 1000) + text;
  console_->debugPrint(line);
  // One failed write turns standard output off for this logger; the debug channel goes on.
  if (canWriteStdout() && !console_->writeStdoutLine(line)) stdoutWritable_ = false;
}

void BootLogger::start() {
  ensureConsole();
  log(QStringLiteral("BOOT_START"));
}

void BootLogger::begin(const QString& name) {
  currentStep_ = name;
  currentStepStartedAt_ = clock().now();
  const auto now = stopwatch_.elapsed();
  openSteps_[name] = now;
  logAt(now, QStringLiteral("STEP_BEGIN ") + name);
}

void BootLogger::end(const QString& name, bool ok, const QString& error, const QString& stack) {
  const auto now = stopwatch_.elapsed();
  const auto begun = openSteps_.find(name);
  qint64 took = -1;  // an end without its begin
  if (begun != openSteps_.end()) {
    // 242900 us between begin and end gives took=242ms; without a begin it stays -1.
    took = (now - begun->second).count() / 1000;
    openSteps_.erase(begun);
  }
  if (currentStep_ == name) {
    currentStep_.reset();
    currentStepStartedAt_.reset();
  }
  if (ok) {
    logAt(now, QStringLiteral("STEP_OK %1 took=%2ms").arg(name).arg(took));
  } else {
    logAt(now, QStringLiteral("STEP_FAIL %1 took=%2ms error=%3").arg(name).arg(took).arg(error));
    log(QStringLiteral("STACK %1\n%2").arg(name, stack));
  }
}

void BootLogger::markHungHint() {
  if (!currentStep_ || !currentStepStartedAt_) return;
  log(QStringLiteral("HUNG_HINT current_step=%1 started_at=%2")
          .arg(*currentStep_, currentStepStartedAt_->toString(Qt::ISODateWithMs)));
}

std::unique_ptr<Timer> BootLogger::startHangHints() {
  return scheduler().periodic(kHangHintPeriod, [this] { markHungHint(); });
}

QString BootLogger::timedOutMessage(const QString& name) {
  return QStringLiteral("Boot step timed out: ") + name;
}

void BootLogger::fail(const QString& name, std::exception_ptr error, bool continueOnError) {
  // Logged before the rethrow, since nothing after that line runs for a fatal step.
  end(name, false, errorText(error), stackText(error));
  if (!continueOnError) std::rethrow_exception(error);
  log(QStringLiteral("STEP_CONTINUE_AFTER_ERROR ") + name);
}

QCoro::Task<bool> BootLogger::step(QString name, std::function<QCoro::Task<>()> body,
                                   std::optional<milliseconds> timeout, bool continueOnError) {
  // Returning true lets the template tell "finished" from "no value". The coroutine reads `body`
  // from the closure, which therefore has to outlive it; invokeOwned() holds the copy.
  auto wrapped = [body = std::move(body)]() -> QCoro::Task<bool> {
    co_await body();
    co_return true;
  };
  auto stepping = step<bool>(std::move(name), wrapped, timeout, continueOnError);
  auto result = co_await std::move(stepping);
  co_return result.has_value();
}

}  // namespace gs
