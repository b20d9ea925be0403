#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace gs {

// A page: a background colour with the body filling it. It also says how the system bars
// should look over it, for platforms that have them (a desktop window has none).
class WidgetAppScaffold : public QWidget {
 public:
  struct SystemBars {
    QColor navigationBar;
    QColor statusBar;
    bool darkStatusIcons = false;
  };

  WidgetAppScaffold(const QString& key, QWidget* body, QColor background,
                    std::optional<QColor> reference = std::nullopt, bool styleSystemBars = true,
                    QWidget* parent = nullptr);

  QWidget* body() const { return body_; }
  QColor background() const { return background_; }
  // None when system-bar styling is off.
  std::optional<SystemBars> systemBars() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPointer<QWidget> body_;
  QColor background_;
  std::optional<QColor> reference_;
  bool styleSystemBars_;
};

}  // namespace gs
