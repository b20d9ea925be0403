/*
 * Puts the caller's name in front of a message and passes the line to the registered logger, or to
 * stderr while there is none. The level functions go through write(), which takes the name from
 * the compiler's signature; the tagged ones build their text themselves and join the same path at
 * emitLine(). The location is a default argument, filled in at the call site, so a wrapper around
 * these functions must pass its caller's location on or its own name is logged.
 */
#include "support/logger/log.h"

#include "support/errors.h"
#include "support/logger/logger.h"
#include "support/logger/logger_tools.h"
#include "support/logger/support_printer.h"
#include "support/registry/registry.h"
#include "support/timers/clock.h"

#include <QHash>

#include <cstdio>

namespace gs {

namespace {

// The last name at angle-bracket depth 0 before the parameter list, e.g. "gs::Foo::bar".
QString qualifiedName(QStringView signature) {
  // In "QCoro::Task<void> gs::ServiceAssets::init(int)" this scan stops at the parenthesis before
  // "int", and the walk back from there stops at the space after "Task<void>". The depth skips
  // parentheses inside template arguments, as in std::function<void()>.
  int depth = 0;
  // A signature without a parameter list, such as the bare name from __builtin_FUNCTION(), is read
  // to its end.
  qsizetype end = signature.size();
  for (qsizetype i = 0; i < signature.size(); ++i) {
    const QChar c = signature[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (c == '(' && depth == 0) {
      end = i;
      break;
    }
  }
  qsizetype begin = end;
  depth = 0;
  while (begin > 0) {
    const QChar c = signature[begin - 1];
    // Going backwards, ">" enters template arguments and "<" leaves them, so a space between
    // arguments does not end the name.
    if (c == '>') ++depth;
    else if (c == '<') --depth;
    else if (c == ' ' && depth == 0) break;
    --begin;
  }
  return signature.mid(begin, end - begin).toString();
}

QString stripTemplateArguments(const QString& name) {
  QString out;
  int depth = 0;
  for (const QChar c : name) {
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0) out += c;
  }
  return out;
}

void emitLine(LogLevel level, const QString& text, const std::optional<QString>& error) {
  auto& registry = Registry::instance();
  if (registry.isRegistered<Logger>()) {
    registry.get<Logger>()->log(level, text, error);
    return;
  }
  // Before the logger exists the line still reaches the console.
  LogEvent event{level, text, error, clock().epochMicros()};
  std::fprintf(stderr, "%s\n", qPrintable(SupportPrinter::format(event).join('\n')));
}

void write(LogLevel level, const QString& message, const std::optional<QString>& error,
           const SourceLocation& where) {
  // The prefix is added after modifyLogMessage(), which therefore sees the message alone.
  emitLine(level, '[' + callerName(where.function_name()) + "] " + LoggerTools::modifyLogMessage(message),
           error);
}

}  // namespace

QString callerName(const char* signature) {
  // Signatures are static strings; each is parsed once.
  thread_local QHash<const char*, QString> cache;
  // Keyed by the pointer and not by the text, so a signature must never be freed and its address
  // reused. One cache per thread needs no lock.
  if (auto it = cache.constFind(signature); it != cache.constEnd()) return *it;
  // Template arguments go before the split, since a "::" inside them would split too.
  QStringList parts = stripTemplateArguments(qualifiedName(QString::fromUtf8(signature)))
                          .split(QStringLiteral("::"), Qt::SkipEmptyParts);
  // "gs::ServiceAssets::init" gives "ServiceAssets.init"; value(0) yields an empty name when there
  // are no parts.
  const QString name = parts.size() >= 2 ? parts[parts.size() - 2] + '.' + parts.last()
                                         : parts.value(0);
  cache.insert(signature, name);
  return name;
}

void logT(const QString& message, SourceLocation where) {
  write(LogLevel::Trace, message, std::nullopt, where);
}
void logD(const QString& message, SourceLocation where) {
  write(LogLevel::Debug, message, std::nullopt, where);
}
void logI(const QString& message, SourceLocation where) {
  write(LogLevel::Info, message, std::nullopt, where);
}
void logE(const QString& message, SourceLocation where) {
  write(LogLevel::Error, message, std::nullopt, where);
}
void logE(const QString& message, const QString& error, SourceLocation where) {
  write(LogLevel::Error, message, error, where);
}
void logE(const QString& message, const std::exception& error, SourceLocation where) {
  write(LogLevel::Error, message, errorText(error), where);
}

void logTaggedInfo(const QString& tag, const QString& text) {
  // Tag and text are joined first, so the hide list sees them as one string.
  emitLine(LogLevel::Info, LoggerTools::modifyLogMessage(tag + ' ' + text), std::nullopt);
}
void logTaggedError(const QString& tag, const QString& text) {
  emitLine(LogLevel::Error, LoggerTools::modifyLogMessage(tag + ' ' + text), std::nullopt);
}

}  // namespace gs
