#pragma once

#include "app/models/payload_root.h"
#include "app/services/service_display_scale.h"
#include "support/events/tools_event_bus.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace gs {

class WidgetAppButton;
class WidgetAppField;

// Pairs the display with a POS terminal: staff type a code, the payloads service turns it into
// a start payload, staff confirm the restaurant, and the display stores the payload, connects
// and subscribes. One pairing runs at a time in the whole process.
class DialogConnect : public QWidget {
 public:
  explicit DialogConnect(QWidget* parent = nullptr);
  ~DialogConnect() override;

  // Opens the dialog as the route "connect"; completes when it closes.
  static QCoro::Task<> show(bool isCancelable);
  // A pairing runs in some connect dialog.
  static bool connectInProgress() { return pairingOwner_.has_value(); }
  // Closes the open connect dialog unless staff are pairing in it; whether it closed.
  static bool closeUnlessPairing();

  // The accept button: pairs with the typed code unless a pairing runs or nothing is typed.
  QCoro::Task<> accept();
  // Token, payload for `code`, confirmation; once confirmed, connect and subscribe.
  QCoro::Task<> handleCode(QString code);

  bool isCodeError() const { return isCodeError_; }
  bool isLoading() const { return isLoading_; }
  bool isConnected() const { return isConnected_; }
  WidgetAppField* field() const { return field_; }
  WidgetAppButton* acceptButton() const { return accept_; }
  QLabel* codeError() const { return codeError_; }

 private:
  void build();
  // Sizes, fonts and colours come from the display scale and the design: both make it anew.
  void rebuild();
  void refresh();
  void onCodeEdited();
  int beginPairing();
  // Ends pairing number `pairing` unless the payload was confirmed; `self` may be gone.
  static void reset(const QPointer<DialogConnect>& self, int pairing);
  static QCoro::Task<bool> ensureToken();
  static QCoro::Task<std::optional<RootPayload>> requestPayload(QPointer<DialogConnect> self,
                                                                QString code);
  // Asks staff to confirm the restaurant; on yes stores the payload and closes the dialog.
  static QCoro::Task<bool> confirm(QPointer<DialogConnect> self, RootPayload payload);
  static QCoro::Task<> connectPaired();
  static QCoro::Task<> subscribePaired();

  QWidget* body_ = nullptr;
  WidgetAppField* field_ = nullptr;
  QLabel* codeError_ = nullptr;
  WidgetAppButton* accept_ = nullptr;
  QString code_;
  bool isCodeError_ = false;
  bool isLoading_ = false;
  bool isConnected_ = false;
  int pairing_ = 0;
  ServiceDisplayScale::ListenerId scaleListener_ = 0;
  ScopedSubscription designUpdates_;

  // The number of the pairing that runs, if any; a dialog releases only its own.
  static inline std::optional<int> pairingOwner_;
  static inline QPointer<DialogConnect> shown_;
  static inline int pairings_ = 0;
};

}  // namespace gs
