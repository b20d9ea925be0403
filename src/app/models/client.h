/*
 * Holds the guest's details as plain text that is set by fromJson and afterwards read through
 * getters.
 */
#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

namespace gs {

// The identified loyalty guest.
class Client : public JsonSerializableModel {
 public:
  // Fails when the JSON is no object or a field is present but not text; an absent field is no
  // error.
  static Client fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("Client"); }

  const QString& name() const { return name_; }
  const QString& surname() const { return surname_; }
  const QString& phoneNumber() const { return phoneNumber_; }
  const QString& cardNumber() const { return cardNumber_; }
  const QString& imageUrl() const { return imageUrl_; }

 private:
  QString name_;
  QString surname_;
  QString phoneNumber_;
  QString cardNumber_;
  QString imageUrl_;
};

}  // namespace gs
