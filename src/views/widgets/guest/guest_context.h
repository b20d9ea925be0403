#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace gs {

// What the guest panel shows of the order context. Equal inputs draw the same card, so a new
// context that leaves them as they were keeps the card on the screen.
struct GuestCardInputs {
  bool hasContext = false;
  // Present for an identified guest.
  std::optional<QString> clientName;
  QString clientImageUrl;
  QString clientGreetingMessage;
  // The client card's lower text is the recommendations heading: recommendations, no promotions.
  bool recommendationsHeading = false;
  bool bonusEarnEnabled = false;
  std::int64_t clientPointsTotal = 0;
  QString anonymousGreetingText;
  QString anonymousLoyaltyText;
  QString anonymousQrData;

  bool isClient() const { return clientName.has_value(); }
  friend bool operator==(const GuestCardInputs&, const GuestCardInputs&) = default;
};

// The inputs of the current context; all defaults without a context or an order.
GuestCardInputs guestCardInputs();

}  // namespace gs
