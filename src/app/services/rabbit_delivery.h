#pragma once

#include "app/models/rabbit_message.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace gs {

// One broker delivery as the worker thread decodes it: the text its log lines show, and the
// message or the reason it could not be decoded. The UI thread only routes the result.
struct RabbitDelivery {
  // How much of a body a log line shows.
  static constexpr qsizetype kLoggedBodyChars = 2048;

  QString loggedBody;
  std::optional<RabbitMessage> message;
  std::exception_ptr failure;

  // Touches nothing but `body`, so it runs on any thread.
  static RabbitDelivery decode(const QByteArray& body);
  // The body as log lines show it: the PIN masked, cut after kLoggedBodyChars with its size.
  static QString loggedText(const QByteArray& body);
};

}  // namespace gs
