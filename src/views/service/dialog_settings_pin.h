#pragma once

#include "support/timers/scheduler.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

namespace gs {

class WidgetAppButton;

// Keeps the staff functions behind a four-digit PIN. The digits go into a hidden field that
// holds the keyboard focus; the panel shows a dot per digit over a line per position.
class DialogSettingsPin : public QWidget {
 public:
  static constexpr int kDigits = 4;
  enum class Cell { Filled, Current, Empty };

  explicit DialogSettingsPin(QWidget* parent = nullptr);

  // Opens the dialog as the cancelable route "settings_pin"; resolves with "true" only when
  // the right PIN was accepted.
  static QCoro::Task<QVariant> show();
  // The input mask: the digits of `text` in order, at most four.
  static QString masked(const QString& text);

  // The accept button: closes with "true" on the right PIN, else shows the error line.
  void accept();

  Cell cell(int index) const;
  QLineEdit* input() const { return input_; }
  QLabel* errorLine() const { return error_; }
  QLabel* dot(int index) const { return dots_.at(index); }
  QWidget* codeArea() const { return codeArea_; }
  WidgetAppButton* acceptButton() const { return accept_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* buildPanel();
  QWidget* buildCodeArea();
  void onTextChanged(const QString& text);
  void refresh();
  // Takes the focus from the hidden field and gives it back `after` later, which brings an
  // on-screen keyboard up again.
  void refocus(milliseconds after);
  void onApplicationStateChanged(Qt::ApplicationState state);

  QLineEdit* input_;
  QWidget* panel_ = nullptr;
  QWidget* codeArea_ = nullptr;
  QLabel* error_ = nullptr;
  std::array<QLabel*, kDigits> dots_{};
  std::array<QWidget*, kDigits> lines_{};
  WidgetAppButton* accept_ = nullptr;
  std::optional<QString> errorText_;
  std::optional<Qt::ApplicationState> lastLifecycleState_;
  std::unique_ptr<Timer> refocus_;
};

}  // namespace gs
