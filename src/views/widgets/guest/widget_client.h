#pragma once

#include "views/widgets/guest/guest_context.h"

#include <QWidget>

namespace gs {

// The identified guest's card: avatar, greeting and name, the points balance when the loyalty
// system earns points, and below them its greeting message or the recommendations heading.
class WidgetClient : public QWidget {
 public:
  explicit WidgetClient(const GuestCardInputs& inputs = guestCardInputs(),
                        QWidget* parent = nullptr);

  bool isShown() const { return shown_; }
  // The text under the top row, empty when there is none.
  const QString& lowerText() const { return lowerText_; }
  // Card height in design units (416 or 200), 0 when not drawn.
  double cardDesignHeight() const { return cardDesignHeight_; }

 private:
  void build();
  QWidget* buildTopRow(QWidget* card);

  GuestCardInputs inputs_;
  bool shown_ = false;
  QString lowerText_;
  double cardDesignHeight_ = 0;
};

}  // namespace gs
