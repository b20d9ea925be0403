#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace gs {

// The design-mockup overlay's state: the link of a frame in the design tool, its PNG downloaded
// through the tool's images API, and the stored on/off switch.
class ToolsFigma {
 public:
  // The largest answer taken: the frame's listing, or its PNG at full size.
  static constexpr qint64 kMaxMockupBytes = 40 * 1024 * 1024;

  static inline const QString figmaEnabledKey = QStringLiteral("ToolsFigma.figmaEnabledKey");
  static inline const QString figmaUrlKey = QStringLiteral("ToolsFigma.figmaUrlKey");

  // Takes the access token and the API address from the settings.
  void init();
  void init(QString token, QString apiBaseUrl);

  bool isFigmaEnabled() const;
  void setFigmaEnabled(bool enabled);
  QString getFigmaUrl() const;
  // Stores the link and downloads its frame; only the newest link's result is kept. Every
  // change is posted as EventFigmaUpdate. Returns the image in force afterwards.
  QCoro::Task<std::optional<QByteArray>> setFigmaUrl(QString link);
  // The frame's PNG; fails with the texts the overlay shows.
  QCoro::Task<QByteArray> loadFromUrl(QString link);

  const QString& figmaUrl() const { return figmaUrl_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QByteArray>& image() const { return image_; }
  const std::optional<QString>& error() const { return error_; }

 private:
  void changed() const;

  QString figmaUrl_;
  QString xFigmaToken_;
  QString apiBaseUrl_;
  bool isLoading_ = false;
  std::optional<QByteArray> image_;
  std::optional<QString> error_;
};

}  // namespace gs
