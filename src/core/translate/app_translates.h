#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace gs {

// Every text the display shows. Each entry has a built-in Russian text that the build
// configuration or the translation table can replace. %s marks a value the view fills in.
enum class AppTranslates {
  orderTitle,
  orderModifiersTitle,
  orderPromotions,
  orderFutureBonuses,
  orderFutureBonusesAnonym,
  orderSummaryName,
  orderSummaryDiscount,
  orderSummaryPoints,
  orderSummaryTotal,
  dialogPaymentTitle,
  dialogPaymentMessage,
  dialogPaymentSuccessTitle,
  dialogPaymentSuccessMessageClientName,
  dialogPaymentSuccessMessageAnonym,
  profileGreeting,
  recommendationsTitle,
  pluralBonusZero,
  pluralBonusOne,
  pluralBonusTwo,
  pluralBonusFew,
  pluralBonusMany,
  pluralBonusOther,
  dialogConnectTitle,
  dialogConnectMessage,
  dialogConnectFieldHint,
  dialogConnectErrorCode,
  dialogConnectButton,
  connectConfirmTitle,
  connectConfirmMessage,
  connectConfirmAccept,
  buttonCancel,
  alertErrorConnectionMessage,
  settingsPinTitle,
  settingsPinAction,
  settingsPinErrorCode,
  connectSuccessTitle,
  connectSuccessMessage,
  connectSuccessAction,
  disconnectTitle,
  disconnectMessage,
  disconnectAccept,
  alertError,
  alertAccept,
  alertRepeat,
  errorUnknown,
  errorConnection,
  authErrorTitle,
};

std::span<const AppTranslates> allAppTranslates();

// The entry's key, its name above ("orderTitle").
QString keyName(AppTranslates entry);
QString builtInText(AppTranslates entry);

// The entry's current text: the build configuration's replacement (an empty one counts as
// none), else the translation table's, else the built-in text.
QString toString(AppTranslates entry);
// toString upper-cased unless the design's "caps" switches it off: titles and buttons.
QString toUpperCaseIfDefault(AppTranslates entry);

// Fills each %s in turn with the next value; a value is inserted as it is and never filled.
QString withPlaceholders(const QString& text, const QStringList& values);

// The points word for n by the Russian plural rule ("Балл", "Балла", "Баллов").
QString pluralBonus(qint64 n);

}  // namespace gs
