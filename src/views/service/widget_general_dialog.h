#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QScrollArea;

namespace gs {

class WidgetAppIcon;

// The host of every modal window: a dimmed barrier over the screen with a rounded, scrollable
// panel in the middle. It decides how the window may be closed: when cancelable, a tap beside
// the panel or on its close icon closes it with true, and the back action with no result;
// otherwise neither does anything.
class WidgetGeneralDialog : public QWidget {
 public:
  static constexpr double kHeightReserve = 84;  // design units of height
  static constexpr double kPanelRadius = 20;
  static constexpr double kCloseIconInset = 20;
  static inline const QString kCloseIcon = QStringLiteral("assets/icons/close.32.svg");

  WidgetGeneralDialog(QWidget* content, bool isCancelable, QWidget* parent = nullptr);

  // Opens `content` as a modal route named `routeName` on the navigator and resolves with the
  // value the window closes with.
  static QCoro::Task<QVariant> open(QWidget* content, QString routeName, bool isCancelable = true);
  // Whether a window can open now (there is a screen to show it on); logs when it cannot.
  static bool canOpen(const QString& routeName);
  // The host around `widget`, if it is inside one.
  static WidgetGeneralDialog* of(QWidget* widget);

  // Whether `widget` is inside a window that is shown and not closing.
  static bool isOpen(const QWidget* widget);
  // Closes this window (only this one) with `result`.
  void closeWith(const QVariant& result);

  bool isCancelable() const { return isCancelable_; }
  QWidget* panel() const { return panel_; }
  QWidget* content() const { return content_; }
  WidgetAppIcon* closeIcon() const { return closeIcon_; }
  static QColor panelColor();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layoutPanel();

  bool isCancelable_;
  QPointer<QWidget> content_;
  QWidget* panel_;
  QScrollArea* scroll_;
  WidgetAppIcon* closeIcon_ = nullptr;
};

}  // namespace gs
