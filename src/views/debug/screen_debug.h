#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace gs {

// The developer screen: the log viewer, design style and theme switches, a configuration
// loaded from the backend, slow-request simulation, file logging and a reset of the pairing.
class ScreenDebug : public QWidget {
 public:
  static inline const QStringList kLogChips{QStringLiteral("Request"),
                                            QStringLiteral("ToolsStorage"), QString()};

  explicit ScreenDebug(QWidget* parent = nullptr);

  // Reads every section again.
  void rebuild();
  // Fetches the configuration at the typed address with the typed key and applies it.
  QCoro::Task<> loadConfig();
  // Back to the installation's configuration; the application then closes.
  void useBuiltInConfig();

  const QString& typedUrl() const { return url_; }
  const QString& typedSecret() const { return secret_; }
  void setTyped(const QString& url, const QString& secret);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildContent();
  QWidget* buildTopButtons();
  QWidget* buildConfigSection();
  QWidget* buildBackendFields();
  QWidget* buildFigmaSection();
  QWidget* buildSlowdownSection();
  QWidget* buildMiscSection();
  void back();

  QString url_;
  QString secret_;
  QScrollArea* scroll_;
};

// Pushes the developer screen with the sliding transition; ends when it is closed.
QCoro::Task<> openDeveloperScreen();

}  // namespace gs
