/*
 * Declares a queue and publishes JSON to it over one lazily opened RabbitMQ connection. Both
 * public calls run their work through withReconnect, which on failure drops the connection and
 * tries once more. Each attempt starts with tryDeclare, which connects when needed, so tryPublish
 * can count on connection_ being set. Errors travel as text, and an empty string means success.
 */
#include "sim_publisher.h"

#include <amqp.h>
#include <amqp_tcp_socket.h>

namespace gs::sim {

namespace {

constexpr amqp_channel_t kChannel = 1;

// Returns an empty string for a normal reply, so callers store the result in *error and test
// isEmpty() instead of checking the reply type.
QString replyText(const amqp_rpc_reply_t& reply, const char* what) {
  switch (reply.reply_type) {
    case AMQP_RESPONSE_NORMAL:
      return {};
    case AMQP_RESPONSE_LIBRARY_EXCEPTION:
      return QStringLiteral("%1: %2").arg(what, amqp_error_string2(reply.library_error));
    case AMQP_RESPONSE_SERVER_EXCEPTION:
      if (reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD || reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        // Channel and connection close methods share one field layout in rabbitmq-c, so a single
        // cast serves both.
        const auto* close = static_cast<const amqp_channel_close_t*>(reply.reply.decoded);
        return QStringLiteral("%1: %2").arg(
            what, QString::fromUtf8(static_cast<const char*>(close->reply_text.bytes),
                                    static_cast<int>(close->reply_text.len)));
      }
      return QStringLiteral("%1: server exception").arg(what);
    default:
      return QStringLiteral("%1: no reply").arg(what);
  }
}

// Borrows the bytes without copying: data must outlive the call that receives the result. The
// const_cast is there because amqp_bytes_t holds a non-const pointer.
amqp_bytes_t bytesOf(const QByteArray& data) {
  return amqp_bytes_t{static_cast<size_t>(data.size()), const_cast<char*>(data.constData())};
}

}  // namespace

struct SimPublisher::Connection {
  amqp_connection_state_t state = amqp_new_connection();
  ~Connection() {
    amqp_connection_close(state, AMQP_REPLY_SUCCESS);
    amqp_destroy_connection(state);
  }
};

SimPublisher::SimPublisher(BrokerAddress address) : address_(std::move(address)) {}

// Defaulted here because unique_ptr needs the complete Connection type to delete it, and the
// header only declares it.
SimPublisher::~SimPublisher() = default;

// connection_ is assigned only after login and channel opening succeed; an early return destroys
// the local, half-open one. A set connection_ does not prove that the broker is still there, which
// is why callers go through withReconnect.
bool SimPublisher::ensureConnected(QString* error) {
  if (connection_) return true;
  auto connection = std::make_unique<Connection>();
  amqp_socket_t* socket = amqp_tcp_socket_new(connection->state);
  if (!socket || amqp_socket_open(socket, address_.host.toUtf8().constData(), address_.port) != AMQP_STATUS_OK) {
    *error = QStringLiteral("cannot reach the broker at %1:%2").arg(address_.host).arg(address_.port);
    return false;
  }
  const QByteArray vhost = address_.vhost.toUtf8();
  const QByteArray user = address_.user.toUtf8();
  const QByteArray password = address_.password.toUtf8();
  *error = replyText(amqp_login(connection->state, vhost.constData(), 0, 131072, 0,
                                AMQP_SASL_METHOD_PLAIN, user.constData(), password.constData()),
                     "login");
  if (!error->isEmpty()) return false;
  amqp_channel_open(connection->state, kChannel);
  *error = replyText(amqp_get_rpc_reply(connection->state), "channel");
  if (!error->isEmpty()) return false;
  connection_ = std::move(connection);
  return true;
}

bool SimPublisher::tryDeclare(const QByteArray& queue, QString* error) {
  if (!ensureConnected(error)) return false;
  // Declaring an existing queue succeeds only if these flags match the ones it was created with;
  // otherwise the broker closes the channel.
  amqp_queue_declare(connection_->state, kChannel, bytesOf(queue), /*passive=*/0, /*durable=*/0,
                     /*exclusive=*/0, /*auto_delete=*/0, amqp_empty_table);
  *error = replyText(amqp_get_rpc_reply(connection_->state), "queue declare");
  return error->isEmpty();
}

// Needs a successful tryDeclare first, since it uses connection_ unchecked. Success means the
// message was written out, not that the broker confirmed it.
bool SimPublisher::tryPublish(const QByteArray& queue, const QByteArray& body, QString* error) {
  amqp_basic_properties_t properties{};
  properties._flags = AMQP_BASIC_CONTENT_TYPE_FLAG | AMQP_BASIC_DELIVERY_MODE_FLAG;
  properties.content_type = amqp_cstring_bytes("application/json");
  properties.delivery_mode = 1;
  const int status = amqp_basic_publish(connection_->state, kChannel, amqp_empty_bytes,
                                        bytesOf(queue), 0, 0, &properties, bytesOf(body));
  if (status != AMQP_STATUS_OK) {
    *error = QStringLiteral("publish: %1").arg(amqp_error_string2(status));
    return false;
  }
  return true;
}

// Retries after any failure, not just a lost connection, so attempt must be repeatable and must
// reconnect by itself. The error text left behind is that of the second run.
bool SimPublisher::withReconnect(const std::function<bool()>& attempt) {
  if (attempt()) return true;
  // The broker may have closed the connection (restart, fault injection): one fresh attempt.
  connection_.reset();
  return attempt();
}

bool SimPublisher::declare(const QString& queue, QString* error) {
  const QByteArray name = queue.toUtf8();
  return withReconnect([&] { return tryDeclare(name, error); });
}

bool SimPublisher::publish(const QString& queue, const QByteArray& body, QString* error) {
  const QByteArray name = queue.toUtf8();
  return withReconnect([&] { return tryDeclare(name, error) && tryPublish(name, body, error); });
}

}  // namespace gs::sim
