#pragma once

#include "home_stage.h"
#include "support/json/json_serializable_model.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace gs::render {

// What the command line asks for, with its input files already read and decoded.
struct RenderOptions {
  Json context;  // checked to decode as an order context
  StageOptions stage;
  QString imagesDir;  // empty: images from where their URLs point
  QString out;
  QString dialog;  // a service window over the screen, empty for none
  bool texts = false;
  bool peakMemory = false;  // print the peak resident memory after drawing
  bool firstFrame = false;  // stop after the first painted frame, unsettled, with no output
};

// Bad command line or unreadable input; the tool exits with code 2.
class InvalidInput : public std::runtime_error {
 public:
  explicit InvalidInput(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Throws InvalidInput with a message that names the argument or file at fault. Nothing when
// --help or --version was asked for and answered on standard output.
std::optional<RenderOptions> parseRenderOptions(const QStringList& arguments);

}  // namespace gs::render
