#pragma once

#include "views/widgets/guest/guest_context.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace gs {

// The anonymous guest's card: the POS's greeting and loyalty invitation (numbers in the accent
// colour) and, when the POS sends its data, a QR code.
class WidgetAnonym : public QWidget {
 public:
  struct Run {
    QString text;
    bool digits = false;
  };

  explicit WidgetAnonym(const GuestCardInputs& inputs = guestCardInputs(),
                        QWidget* parent = nullptr);

  // Whether the card is drawn (some text to show).
  bool isShown() const { return shown_; }
  // The invitation cut at every run of decimal digits, in order.
  static QList<Run> invitationRuns(const QString& text);

 private:
  void build(const QString& greeting, const QString& invitation, const QString& qrData);

  bool shown_ = false;
};

}  // namespace gs
