#pragma once

#include "app/models/app_context.h"
#include "core/models/build_config.h"
#include "core/models/design_config.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace gs::render {

// What the command line asks for, with its input files already read and decoded.
struct RenderOptions {
  AppContext context;
  std::optional<BuildConfig> buildConfig;
  QSize size{1920, 1080};
  std::optional<QString> preset;
  std::optional<ColorTheme> theme;
  QString out;
  bool texts = false;
};

// Bad command line or unreadable input; the tool exits with code 2.
class InvalidInput : public std::runtime_error {
 public:
  explicit InvalidInput(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Throws InvalidInput with a message that names the argument or file at fault.
RenderOptions parseRenderOptions(const QStringList& arguments);

}  // namespace gs::render
