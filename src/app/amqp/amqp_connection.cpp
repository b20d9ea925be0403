/*
 * Holds one blocking AMQP connection with a single channel, on top of rabbitmq-c. A caller opens
 * it, may declare a queue, starts consuming and then calls next() in a loop, which also sends the
 * heartbeats. Failures surface as AmqpError, and the open flags record what still stands, so that
 * later calls and the orderly close touch only live parts. Once the channel or the connection is
 * lost, only another open() brings it back, and it starts from a new library state.
 */
#include "app/amqp/amqp_connection.h"

#include "support/platform/socket_time.h"

#include <algorithm>

#include <amqp.h>
#include <amqp_tcp_socket.h>

namespace gs {

namespace {

// Channel 0 is reserved by the protocol for the connection itself, so the methods of queues and
// consumers go to channel 1.
constexpr amqp_channel_t kChannel = 1;
// Limits the TCP connect only; the login that follows is not covered by it.
constexpr int kSocketOpenSeconds = 10;

// Goes by the length, as AMQP strings carry no terminating zero, and copies, so the text outlives
// the library's buffers.
QString bytesText(amqp_bytes_t bytes) {
  return QString::fromUtf8(static_cast<const char*>(bytes.bytes), static_cast<qsizetype>(bytes.len));
}

// Borrows the bytes without copying: `text` must outlive each use of the result, so callers keep
// the QByteArray in a named variable. The cast only fits the library's non-const field.
amqp_bytes_t bytesOf(const QByteArray& text) {
  return amqp_bytes_t{static_cast<size_t>(text.size()), const_cast<char*>(text.constData())};
}

QString libraryText(int status) { return QString::fromUtf8(amqp_error_string2(status)); }

amqp_table_entry_t flagEntry(const char* key) {
  amqp_table_entry_t entry{};
  entry.key = amqp_cstring_bytes(key);
  entry.value.kind = AMQP_FIELD_KIND_BOOLEAN;
  entry.value.value.boolean = 1;
  return entry;
}

// The client properties of the login: the connection name, and the capabilities without which
// the broker drops a consumer silently (queue deleted, node failed over) instead of sending
// basic.cancel, and never says that it blocks the connection.
class ClientProperties {
 public:
  explicit ClientProperties(const QString& connectionName)
      : name_(connectionName.toUtf8()),
        capabilities_{flagEntry("consumer_cancel_notify"), flagEntry("connection.blocked")} {
    entries_[0].key = amqp_cstring_bytes("connection_name");
    entries_[0].value.kind = AMQP_FIELD_KIND_UTF8;
    entries_[0].value.value.bytes = bytesOf(name_);
    entries_[1].key = amqp_cstring_bytes("capabilities");
    entries_[1].value.kind = AMQP_FIELD_KIND_TABLE;
    entries_[1].value.value.table = {static_cast<int>(std::size(capabilities_)), capabilities_};
  }
  // The tables point into this object's own members, so a copy would refer to the entries of the
  // original.
  ClientProperties(const ClientProperties&) = delete;
  ClientProperties& operator=(const ClientProperties&) = delete;

  amqp_table_t* table() { return &table_; }

 private:
  QByteArray name_;
  amqp_table_entry_t capabilities_[2];
  amqp_table_entry_t entries_[2]{};
  amqp_table_t table_{static_cast<int>(std::size(entries_)), entries_};
};

}  // namespace

AmqpConnection::~AmqpConnection() { destroy(); }

// Drops the connection without a closing handshake and can be called repeatedly. The watcher is
// told -1 first, because destroying the state closes the socket and its descriptor number may then
// be reused.
void AmqpConnection::destroy() {
  if (state_) {
    watch_(-1);
    amqp_destroy_connection(state_);
  }
  state_ = nullptr;
  connectionOpen_ = channelOpen_ = consuming_ = false;
}

namespace {

// The error of a failed RPC; answers the broker's close so that the peer is not left waiting.
AmqpError rpcError(amqp_connection_state_t state, const amqp_rpc_reply_t& reply,
                   AmqpErrorKind libraryKind, bool& connectionOpen, bool& channelOpen) {
  switch (reply.reply_type) {
    case AMQP_RESPONSE_LIBRARY_EXCEPTION:
      connectionOpen = channelOpen = false;
      return AmqpError(libraryKind, libraryText(reply.library_error));
    case AMQP_RESPONSE_SERVER_EXCEPTION:
      // A channel close leaves the connection open. Code 404, as for a passive declare of a
      // missing queue, becomes queueNotFound; other codes become channelError.
      if (reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        const auto* close = static_cast<amqp_channel_close_t*>(reply.reply.decoded);
        amqp_channel_close_ok_t ok{};
        amqp_send_method(state, kChannel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        channelOpen = false;
        const auto kind = close->reply_code == AMQP_NOT_FOUND ? AmqpErrorKind::queueNotFound
                                                              : AmqpErrorKind::channelError;
        return AmqpError(kind, QStringLiteral("channel closed: %1 %2")
                                   .arg(close->reply_code)
                                   .arg(bytesText(close->reply_text)));
      }
      if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        const auto* close = static_cast<amqp_connection_close_t*>(reply.reply.decoded);
        amqp_connection_close_ok_t ok{};
        // Connection methods travel on channel 0, not on kChannel.
        amqp_send_method(state, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        connectionOpen = channelOpen = false;
        // A close during login stays connectionFailed, so the caller can tell a connection that
        // never came up from one that broke later.
        return AmqpError(libraryKind == AmqpErrorKind::connectionFailed
                             ? AmqpErrorKind::connectionFailed
                             : AmqpErrorKind::connectionError,
                         QStringLiteral("connection closed: %1 %2")
                             .arg(close->reply_code)
                             .arg(bytesText(close->reply_text)));
      }
      return AmqpError(AmqpErrorKind::fatal, QStringLiteral("unexpected server method"));
    default:
      connectionOpen = channelOpen = false;
      return AmqpError(AmqpErrorKind::fatal, QStringLiteral("missing RPC reply"));
  }
}

}  // namespace

void AmqpConnection::open(const AmqpSettings& settings) {
  // Makes open() usable for reconnecting: the previous socket and flags are gone before the new
  // state exists.
  destroy();
  state_ = amqp_new_connection();
  amqp_socket_t* socket = amqp_tcp_socket_new(state_);
  if (!socket) throw AmqpError(AmqpErrorKind::fatal, QStringLiteral("no TCP socket"));
  const QByteArray host = settings.host.toUtf8();
  timeval openLimit{kSocketOpenSeconds, 0};
  const int status = amqp_socket_open_noblock(socket, host.constData(), settings.port, &openLimit);
  if (status != AMQP_STATUS_OK) throw AmqpError(AmqpErrorKind::connectionFailed, libraryText(status));
  watch_(amqp_socket_get_sockfd(socket));

  const QByteArray vhost = settings.vhost.toUtf8();
  const QByteArray user = settings.user.toUtf8();
  const QByteArray password = settings.password.toUtf8();
  ClientProperties properties(settings.connectionName);
  const amqp_rpc_reply_t login = amqp_login_with_properties(
      state_, vhost.constData(), settings.channelMax, settings.frameMax, settings.heartbeatSeconds,
      properties.table(), AMQP_SASL_METHOD_PLAIN, user.constData(), password.constData());
  if (login.reply_type != AMQP_RESPONSE_NORMAL)
    throw rpcError(state_, login, AmqpErrorKind::connectionFailed, connectionOpen_, channelOpen_);
  // Set only after the login succeeded; until then closeOrderly() skips the close handshake and
  // just destroys the state.
  connectionOpen_ = true;

  amqp_channel_open(state_, kChannel);
  // amqp_channel_open reports failure through the state's last RPC reply, which has to be read
  // before the next call replaces it.
  const amqp_rpc_reply_t opened = amqp_get_rpc_reply(state_);
  if (opened.reply_type != AMQP_RESPONSE_NORMAL)
    throw rpcError(state_, opened, AmqpErrorKind::connectionError, connectionOpen_, channelOpen_);
  channelOpen_ = true;
  tuneHeartbeat(settings.maxMissedHeartbeats);
}

// The library gives up on a silent peer after twice its heartbeat period, so the period is half
// the tolerated silence, rounded up. With 5 s negotiated and 3 misses, (15 + 1) / 2 = 8, and the
// link counts as lost after 16 s. A `maxMissed` below 1 counts as 1.
int AmqpConnection::libraryHeartbeatSeconds(int negotiatedSeconds, int maxMissed) {
  return (negotiatedSeconds * std::max(maxMissed, 1) + 1) / 2;
}

// The library sends its heartbeats at its own, longer period; this connection sends one every
// negotiated period, which is what the broker expects to hear.
void AmqpConnection::tuneHeartbeat(int maxMissed) {
  // Read before the tuning below overwrites the negotiated value. Zero means heartbeats are off,
  // and sendHeartbeatIfDue() then sends none.
  heartbeatPeriod_ = std::chrono::seconds(amqp_get_heartbeat(state_));
  if (heartbeatPeriod_.count() == 0) return;
  const int status = amqp_tune_connection(
      state_, amqp_get_channel_max(state_), amqp_get_frame_max(state_),
      libraryHeartbeatSeconds(static_cast<int>(heartbeatPeriod_.count()), maxMissed));
  if (status != AMQP_STATUS_OK) throw AmqpError(AmqpErrorKind::connectionFailed, libraryText(status));
  nextHeartbeat_ = std::chrono::steady_clock::now() + heartbeatPeriod_;
}

void AmqpConnection::sendHeartbeatIfDue() {
  const auto now = std::chrono::steady_clock::now();
  if (heartbeatPeriod_.count() == 0 || now < nextHeartbeat_) return;
  amqp_frame_t heartbeat{};
  heartbeat.frame_type = AMQP_FRAME_HEARTBEAT;
  heartbeat.channel = 0;
  const int status = amqp_send_frame(state_, &heartbeat);
  if (status != AMQP_STATUS_OK) {
    connectionOpen_ = channelOpen_ = false;
    throw AmqpError(AmqpErrorKind::connectionError, libraryText(status));
  }
  // Counted from now, not from the missed due time, so a late call sends one heartbeat instead of
  // a burst to catch up.
  nextHeartbeat_ = now + heartbeatPeriod_;
}

// Checks only the recorded flag and asks the broker nothing; a connection never opened fails here
// too.
void AmqpConnection::requireChannel() const {
  if (!channelOpen_) throw AmqpError(AmqpErrorKind::channelError, QStringLiteral("channel is closed"));
}

// A refusal by the broker closes the channel, so after queueNotFound even a declare with other
// flags needs a new open().
void AmqpConnection::declareQueue(const QString& queue, const AmqpQueueFlags& flags) {
  requireChannel();
  const QByteArray name = queue.toUtf8();
  amqp_queue_declare(state_, kChannel, bytesOf(name), flags.passive, flags.durable, flags.exclusive,
                     flags.autoDelete, amqp_empty_table);
  const amqp_rpc_reply_t reply = amqp_get_rpc_reply(state_);
  if (reply.reply_type != AMQP_RESPONSE_NORMAL)
    throw rpcError(state_, reply, AmqpErrorKind::connectionError, connectionOpen_, channelOpen_);
}

void AmqpConnection::consume(const QString& queue, const QString& consumerTag,
                             const AmqpConsumeFlags& flags) {
  requireChannel();
  const QByteArray name = queue.toUtf8();
  const QByteArray tag = consumerTag.toUtf8();
  // When the queue goes away, the broker by default consumes again from a queue of the same
  // name. The POS side declares the queue before each publish, so one often exists at once, and
  // that move can leave the consumer attached to no queue and never cancelled: deliveries stop
  // while the link looks healthy. Asked to, the broker always cancels and the display reconnects.
  amqp_table_entry_t cancelWhenQueueGoes = flagEntry("x-cancel-on-ha-failover");
  const amqp_table_t arguments{1, &cancelWhenQueueGoes};
  amqp_basic_consume(state_, kChannel, bytesOf(name), bytesOf(tag), flags.noLocal, flags.noAck,
                     flags.exclusive, arguments);
  const amqp_rpc_reply_t reply = amqp_get_rpc_reply(state_);
  if (reply.reply_type != AMQP_RESPONSE_NORMAL)
    throw rpcError(state_, reply, AmqpErrorKind::connectionError, connectionOpen_, channelOpen_);
  consuming_ = true;
}

// Waits up to `limit` for one message; `body` changes only when a delivery is returned. Heartbeats
// go out only at the start of a call, so a `limit` longer than the heartbeat period delays them.
AmqpConnection::Event AmqpConnection::next(std::chrono::milliseconds limit, QByteArray& body) {
  sendHeartbeatIfDue();
  // Frees memory of frames already handled, which would otherwise pile up over a long-lived
  // connection.
  amqp_maybe_release_buffers(state_);
  amqp_envelope_t envelope{};
  timeval wait = timevalOf(limit);
  const amqp_rpc_reply_t reply = amqp_consume_message(state_, &envelope, &wait, 0);
  if (reply.reply_type == AMQP_RESPONSE_NORMAL) {
    // A deep copy, since destroying the envelope frees the message's bytes.
    body = QByteArray(static_cast<const char*>(envelope.message.body.bytes),
                      static_cast<qsizetype>(envelope.message.body.len));
    amqp_destroy_envelope(&envelope);
    return Event::delivery;
  }
  if (reply.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION) {
    if (reply.library_error == AMQP_STATUS_TIMEOUT) return Event::none;
    // The library met a frame that is no delivery and left it queued; it has to be taken off, or
    // the next call would stop at it again.
    if (reply.library_error == AMQP_STATUS_UNEXPECTED_STATE) return handleBrokerFrame();
  }
  // Heartbeat loss, a closed socket and the like end the connection.
  throw rpcError(state_, reply, AmqpErrorKind::connectionError, connectionOpen_, channelOpen_);
}

// A frame other than a delivery: the broker cancelling the consumer or closing channel or
// connection; anything else is skipped.
AmqpConnection::Event AmqpConnection::handleBrokerFrame() {
  amqp_frame_t frame{};
  const int status = amqp_simple_wait_frame(state_, &frame);
  if (status != AMQP_STATUS_OK) {
    connectionOpen_ = channelOpen_ = false;
    throw AmqpError(AmqpErrorKind::connectionError, libraryText(status));
  }
  if (frame.frame_type != AMQP_FRAME_METHOD) return Event::none;
  // Puts the unrequested method into the form of a failed RPC, so that rpcError() answers and
  // reports a close as it does for a reply.
  amqp_rpc_reply_t reply{};
  reply.reply_type = AMQP_RESPONSE_SERVER_EXCEPTION;
  reply.reply = frame.payload.method;
  switch (frame.payload.method.id) {
    case AMQP_BASIC_CANCEL_METHOD:
      // Only the consumer is gone: channel and connection stay open.
      consuming_ = false;
      return Event::consumerCancelled;
    case AMQP_CHANNEL_CLOSE_METHOD:
    case AMQP_CONNECTION_CLOSE_METHOD:
      throw rpcError(state_, reply, AmqpErrorKind::connectionError, connectionOpen_, channelOpen_);
    default:
      return Event::none;
  }
}

// Closes from the inside out, channel before connection, and skips what a failure has already
// marked closed. The replies are not examined, as the state is destroyed either way.
void AmqpConnection::closeOrderly() {
  if (state_ && channelOpen_) amqp_channel_close(state_, kChannel, AMQP_REPLY_SUCCESS);
  if (state_ && connectionOpen_) amqp_connection_close(state_, AMQP_REPLY_SUCCESS);
  destroy();
}

}  // namespace gs
