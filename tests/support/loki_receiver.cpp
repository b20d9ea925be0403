/*
 * Plays the server side of a log push. The constructor hooks refuse() into the HTTP service as its
 * authorizer and push() as the handler of the push path. push() validates the whole body, then
 * hands each stream to storeStream(), which turns away entries that are too old and passes the
 * rest to store(). The newest time per stream, kept in newest_ under the stream's label text,
 * decides what is too old; store() updates it for pushed and directly stored entries alike.
 */
#include "loki_receiver.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace gs::test {

namespace {

QString rfc3339(qint64 nanos) {
  // Whole milliseconds go in and the format drops the rest: 1999999999 ns becomes 1999 ms and
  // prints as 1970-01-01T00:00:01Z.
  return QDateTime::fromMSecsSinceEpoch(nanos / 1000000, Qt::UTC)
      .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

// Go's default time text, as Loki writes an entry's own time.
QString goTimeText(qint64 nanos) {
  return QDateTime::fromMSecsSinceEpoch(nanos / 1000000, Qt::UTC)
             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
         QStringLiteral(" +0000 UTC");
}

FakeResponse badRequest(const QString& text) { return FakeResponse::text(text.toUtf8(), 400); }

bool isLabelSet(const FakeJson& labels) {
  // An empty object is refused too: a stream needs at least one label.
  if (!labels.is_object() || labels.empty()) return false;
  for (const auto& [name, value] : labels.items()) {
    if (!value.is_string()) return false;
  }
  return true;
}

std::optional<qint64> nanosOf(const FakeJson& value) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
  if (!value.is_string()) return std::nullopt;
  const QString text = QString::fromStdString(value.get<std::string>());
  if (!digits.match(text).hasMatch()) return std::nullopt;
  // Nineteen digits can still overflow: 9999999999999999999 passes the pattern but exceeds the
  // qint64 maximum of 9223372036854775807, so the conversion has its own check.
  bool ok = false;
  const qint64 nanos = text.toLongLong(&ok);
  return ok ? std::optional(nanos) : std::nullopt;
}

bool isEntry(const FakeJson& value) {
  return value.is_array() && value.size() == 2 && nanosOf(value[0]) && value[1].is_string();
}

}  // namespace

LokiReceiver::LokiReceiver(QString user, QString password)
    : user_(std::move(user)), password_(std::move(password)) {
  // Both handlers capture `this`, so the receiver must stay at the same address while the service
  // can call them.
  http_.setAuthorizer([this](const RecordedRequest& request) { return refuse(request); });
  http_.route("POST", kPushPath, [this](const RecordedRequest& request) { return push(request); });
}

QStringList LokiReceiver::lines() const {
  QStringList lines;
  for (const Entry& entry : entries_) lines << entry.line;
  return lines;
}

QString LokiReceiver::streamText(const FakeJson& labels) {
  // Sorting by name gives equal label sets equal text whatever their order in the JSON, which
  // matters because this text is the key of newest_. Values must be strings, or get() throws.
  std::map<std::string, std::string> sorted;
  for (const auto& [name, value] : labels.items()) sorted[name] = value.get<std::string>();
  QStringList pairs;
  for (const auto& [name, value] : sorted) {
    pairs << QString::fromStdString(name) + "=\"" + QString::fromStdString(value) + '"';
  }
  return '{' + pairs.join(QStringLiteral(", ")) + '}';
}

void LokiReceiver::store(const Entry& entry) {
  qint64& newest = newest_[streamText(entry.labels)];
  // An accepted entry may be older than the newest one, so the maximum keeps the cutoff from
  // moving backwards.
  newest = std::max(newest, entry.nanos);
  entries_.push_back(entry);
  // Called last, so the listener already finds the entry in entries().
  if (listener_) listener_(entry);
}

std::optional<FakeResponse> LokiReceiver::refuse(const RecordedRequest& request) const {
  const QByteArray expected = "Basic " + (user_ + ':' + password_).toUtf8().toBase64();
  if (request.header("Authorization").toUtf8() != expected) {
    return FakeResponse::text("unauthorized\n", 401);
  }
  if (request.header("X-Scope-OrgID") != kTenant) return FakeResponse::text("no org id\n", 401);
  return std::nullopt;
}

FakeResponse LokiReceiver::push(const RecordedRequest& request) {
  if (!request.header("Content-Type").startsWith(QLatin1String("application/json"))) {
    return badRequest(QStringLiteral("unsupported content type; expected application/json\n"));
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value and is answered
  // with 400.
  const FakeJson body = FakeJson::parse(request.body.toStdString(), nullptr, false);
  if (body.is_discarded() || !body.is_object() || !body.contains("streams") ||
      !body["streams"].is_array()) {
    return badRequest(QStringLiteral("loghttp: the body is not a push request\n"));
  }
  // Every stream is checked before one is stored, so a malformed second stream leaves nothing
  // behind from the first. storeStream() relies on these checks and does not repeat them.
  for (const FakeJson& stream : body["streams"]) {
    if (!stream.is_object() || !isLabelSet(stream.value("stream", FakeJson())) ||
        !stream.contains("values") || !stream["values"].is_array() ||
        !std::all_of(stream["values"].begin(), stream["values"].end(), isEntry)) {
      return badRequest(
          QStringLiteral("loghttp: a stream needs labels and [\"<ns>\", \"<line>\"] values\n"));
    }
  }
  QString refusals;
  int ignored = 0;
  // A 400 from here on does not mean that nothing was stored: accepted entries stay, and the text
  // lists the ignored ones.
  for (const FakeJson& stream : body["streams"]) refusals += storeStream(stream, ignored);
  if (ignored == 0) return FakeResponse{204, {}, "text/plain"};
  return badRequest(refusals);
}

QString LokiReceiver::storeStream(const FakeJson& stream, int& ignored) {
  const FakeJson& labels = stream["stream"];
  const QString name = streamText(labels);
  QString refusals;
  int ignoredHere = 0;
  for (const FakeJson& value : stream["values"]) {
    const qint64 nanos = *nanosOf(value[0]);
    // Looked up again for each entry, since store() may just have moved it. With the default lag,
    // an entry at 7200 s sets the cutoff to 3600 s: a following one at 3600 s is kept, one at 3599
    // s is ignored. A stream without entries has no cutoff.
    const auto newest = newest_.find(name);
    const qint64 cutoff = newest == newest_.end()
                              ? std::numeric_limits<qint64>::min()
                              : newest->second - qint64(maxLag_.count()) * 1000000000;
    if (nanos < cutoff) {
      ++ignoredHere;
      refusals += QStringLiteral(
                      "entry with timestamp %1 ignored, reason: 'entry too far behind, entry "
                      "timestamp is: %2, oldest acceptable timestamp is: %3',\n")
                      .arg(goTimeText(nanos), rfc3339(nanos), rfc3339(cutoff));
      continue;
    }
    store(Entry{labels, nanos, QString::fromStdString(value[1].get<std::string>())});
  }
  ignored += ignoredHere;
  if (ignoredHere == 0) return {};
  return refusals + QStringLiteral("user '%1', total ignored: %2 out of %3 for stream: %4\n")
                        .arg(kTenant)
                        .arg(ignoredHere)
                        .arg(stream["values"].size())
                        .arg(name);
}

}  // namespace gs::test
