/*
 * Keeps the mockup's state and fetches its picture in two requests. setFigmaUrl() stores the link,
 * announces the loading state, awaits loadFromUrl() and announces the outcome. loadFromUrl() asks
 * the images API where the frame's picture lies and then downloads it. init() has to come first,
 * as loading fails without a token. The link and the switch are kept in storage; the picture,
 * error and loading flag live only in this object.
 */
#include "support/figma/tools_figma.h"

#include "support/errors.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/event_figma_update.h"
#include "support/json/json_document.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/rest/plain_http_client.h"
#include "support/settings/settings.h"
#include "support/storage/tools_storage.h"

#include <QUrlQuery>

namespace gs {

namespace {

class FigmaError : public AppError {
  using AppError::AppError;
};

struct FrameRef {
  QString fileKey;
  QString nodeId;
};

// The file key is the link's second path segment; the node comes from "node-id".
FrameRef frameOf(const QString& link) {
  const QUrl url(link, QUrl::StrictMode);
  const QStringList segments = url.path().split('/', Qt::SkipEmptyParts);
  const QUrlQuery query(url);
  // A path "/design/AbC/Name" has the segments "design", "AbC" and "Name", so "AbC" is the file
  // key. With fewer than two segments there is no key to take.
  if (!url.isValid() || segments.size() < 2 || !query.hasQueryItem(QStringLiteral("node-id"))) {
    throw FigmaError(QStringLiteral("Error: not extracted"));
  }
  // The link writes the node with hyphens, the API with colons: "12-34" becomes "12:34".
  QString node = query.queryItemValue(QStringLiteral("node-id"), QUrl::FullyDecoded);
  return {segments[1], node.replace('-', ':')};
}

}  // namespace

void ToolsFigma::init() {
  const auto& settings = Settings::instance();
  init(settings.figmaToken(), settings.figmaApiUrl());
}

// Trailing slashes are cut because loadFromUrl() appends a path that begins with one.
void ToolsFigma::init(QString token, QString apiBaseUrl) {
  xFigmaToken_ = std::move(token);
  apiBaseUrl_ = std::move(apiBaseUrl);
  while (apiBaseUrl_.endsWith('/')) apiBaseUrl_.chop(1);
}

// Off while the store is not open: a display whose storage failed still starts.
bool ToolsFigma::isFigmaEnabled() const {
  const auto storage = locate<ToolsStorage>();
  return storage->isOpen() && storage->getBool(figmaEnabledKey);
}

// Only stores the switch; posting EventFigmaUpdate is left to the caller.
void ToolsFigma::setFigmaEnabled(bool enabled) {
  locate<ToolsStorage>()->putBool(figmaEnabledKey, enabled);
}

QString ToolsFigma::getFigmaUrl() const { return locate<ToolsStorage>()->getString(figmaUrlKey); }

void ToolsFigma::changed() const {
  if (Registry::instance().isRegistered<ToolsEventBus>()) {
    locate<ToolsEventBus>()->post(EventFigmaUpdate{});
  }
}

QCoro::Task<std::optional<QByteArray>> ToolsFigma::setFigmaUrl(QString link) {
  locate<ToolsStorage>()->putString(figmaUrlKey, link);
  // Marks the newest request. If link B is set while A is loading, A's call finds B here after its
  // wait, leaves the state alone and returns the image held at that moment.
  figmaUrl_ = link;
  isLoading_ = true;
  image_.reset();
  error_.reset();
  changed();
  std::optional<QByteArray> loaded;
  QString failure;
  // A failure is kept as text instead of being passed on, so the caller gets an empty result and
  // the overlay reads error().
  try {
    auto loading = loadFromUrl(link);
    loaded = co_await std::move(loading);
  } catch (const std::exception& error) {
    failure = errorText(error);
  }
  // Copies: GCC 12 moves a member named in co_return.
  if (figmaUrl_ != link) co_return std::optional<QByteArray>(image_);  // a newer link came

  if (!loaded) {
    logE(QStringLiteral("Error"), failure);
    error_ = failure;
  }
  image_ = std::move(loaded);
  isLoading_ = false;
  changed();
  co_return std::optional<QByteArray>(image_);
}

QCoro::Task<QByteArray> ToolsFigma::loadFromUrl(QString link) {
  if (xFigmaToken_.isEmpty()) {
    throw FigmaError(
        QStringLiteral("figmaToken is Empty. Please call ToolsFigma.init with figmaToken."));
  }
  const FrameRef frame = frameOf(link);
  QUrl endpoint(apiBaseUrl_ + QStringLiteral("/v1/images/") + frame.fileKey);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("ids"), frame.nodeId);
  query.addQueryItem(QStringLiteral("format"), QStringLiteral("png"));
  endpoint.setQuery(query);
  PlainHttpClient client(kMaxMockupBytes);
  // Named first: GCC 12 mishandles temporaries built inside a co_await expression.
  const PlainHttpClient::Headers headers{{QByteArray("X-Figma-Token"), xFigmaToken_.toUtf8()}};
  auto listing = client.get(endpoint, headers);
  const PlainHttpResponse listed = co_await std::move(listing);
  if (listed.status != 200) throw FigmaError(QStringLiteral("Error: UNKNOWN"));
  QString imageUrl;
  // A missing key or an entry that is not a string ends as an empty address, so both give the same
  // error below.
  try {
    const Json images = parseJsonDocument(listed.body).at("images");
    const Json& entry = images.at(frame.nodeId.toStdString());
    if (entry.is_string()) imageUrl = QString::fromStdString(entry.get<std::string>());
  } catch (const std::exception&) {
    imageUrl.clear();
  }
  if (imageUrl.isEmpty()) throw FigmaError(QStringLiteral("Error: imageUrl == null"));
  // No headers are passed here: the token goes to the API address only, not to the picture's.
  auto downloading = client.get(QUrl(imageUrl));
  const PlainHttpResponse image = co_await std::move(downloading);
  if (image.status != 200)
    throw FigmaError(QStringLiteral("Error: ") + QString::fromUtf8(image.body));
  co_return image.body;
}

}  // namespace gs
