/*
 * Picks the wording to show for each catalogue entry. toString turns an entry into its key and
 * asks the build configuration, then the translation table, then the built-in text, so every call
 * sees the sources as they are at that moment. Both outside sources are optional: while their
 * service is not registered, the lookup falls through to the next one. Built-in texts are found by
 * using the enumerator's value as an index, which a compile-time check backs. The plural and
 * upper-case helpers go through toString too, so replacements reach them as well.
 */
#include "core/translate/app_translates.h"

#include "core/services/service_drovik_build_config.h"
#include "core/services/style_switch.h"
#include "core/translate/translate.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"

#include <array>
#include <cstdlib>

namespace gs {

namespace {

// One catalogue row. The key is plain ASCII and the text is UTF-16, both null-terminated literals,
// so the table can be built at compile time.
struct Entry {
  AppTranslates entry;
  const char* key;
  const char16_t* text;
};

// In enumeration order.
constexpr std::array<Entry, 47> kEntries{{
    {AppTranslates::orderTitle, "orderTitle", u"Заказ"},
    {AppTranslates::orderModifiersTitle, "orderModifiersTitle", u"Добавки"},
    {AppTranslates::orderPromotions, "orderPromotions", u"Акций сработало"},
    {AppTranslates::orderFutureBonuses, "orderFutureBonuses", u"Начислится баллов"},
    {AppTranslates::orderFutureBonusesAnonym, "orderFutureBonusesAnonym", u"Вы могли бы накопить"},
    {AppTranslates::orderSummaryName, "orderSummaryName", u"Сумма заказа"},
    {AppTranslates::orderSummaryDiscount, "orderSummaryDiscount", u"Скидка по акциям"},
    {AppTranslates::orderSummaryPoints, "orderSummaryPoints", u"Спишется баллов"},
    {AppTranslates::orderSummaryTotal, "orderSummaryTotal", u"Итого"},
    {AppTranslates::dialogPaymentTitle, "dialogPaymentTitle", u"Оплата заказа"},
    {AppTranslates::dialogPaymentMessage, "dialogPaymentMessage", u"Пожалуйста, оплатите заказ"},
    {AppTranslates::dialogPaymentSuccessTitle, "dialogPaymentSuccessTitle", u"Заказ оплачен"},
    {AppTranslates::dialogPaymentSuccessMessageClientName, "dialogPaymentSuccessMessageClientName",
     u"%s, вам начислено"},
    {AppTranslates::dialogPaymentSuccessMessageAnonym, "dialogPaymentSuccessMessageAnonym",
     u"Спасибо за заказ!"},
    {AppTranslates::profileGreeting, "profileGreeting", u"Привет,"},
    {AppTranslates::recommendationsTitle, "recommendationsTitle", u"Рекомендуем\nпопробовать"},
    {AppTranslates::pluralBonusZero, "pluralBonusZero", u"Баллов"},
    {AppTranslates::pluralBonusOne, "pluralBonusOne", u"Балл"},
    {AppTranslates::pluralBonusTwo, "pluralBonusTwo", u"Балла"},
    {AppTranslates::pluralBonusFew, "pluralBonusFew", u"Балла"},
    {AppTranslates::pluralBonusMany, "pluralBonusMany", u"Баллов"},
    {AppTranslates::pluralBonusOther, "pluralBonusOther", u"Баллов"},
    {AppTranslates::dialogConnectTitle, "dialogConnectTitle", u"Подключить\u2028терминал"},
    {AppTranslates::dialogConnectMessage, "dialogConnectMessage",
     u"Введите код, либо воспользуйтесь\nсканером QR\u2013кода"},
    {AppTranslates::dialogConnectFieldHint, "dialogConnectFieldHint", u"Код"},
    {AppTranslates::dialogConnectErrorCode, "dialogConnectErrorCode", u"Неверный код"},
    {AppTranslates::dialogConnectButton, "dialogConnectButton", u"Принять"},
    {AppTranslates::connectConfirmTitle, "connectConfirmTitle", u"Подключение"},
    {AppTranslates::connectConfirmMessage, "connectConfirmMessage",
     u"Вы хотите подключить терминал в\u00A0ресторане %s?"},
    {AppTranslates::connectConfirmAccept, "connectConfirmAccept", u"Да, подключить"},
    {AppTranslates::buttonCancel, "buttonCancel", u"Отмена"},
    {AppTranslates::alertErrorConnectionMessage, "alertErrorConnectionMessage",
     u"Попробуйте позже"},
    {AppTranslates::settingsPinTitle, "settingsPinTitle", u"Введите пинкод"},
    {AppTranslates::settingsPinAction, "settingsPinAction", u"Принять"},
    {AppTranslates::settingsPinErrorCode, "settingsPinErrorCode", u"Неверный код"},
    {AppTranslates::connectSuccessTitle, "connectSuccessTitle", u"Вы подключены\nк\u00A0терминалу"},
    {AppTranslates::connectSuccessMessage, "connectSuccessMessage",
     u"Терминал №%s\u2028в ресторане %s"},
    {AppTranslates::connectSuccessAction, "connectSuccessAction", u"Отвязать терминал"},
    {AppTranslates::disconnectTitle, "disconnectTitle", u"Подключение"},
    {AppTranslates::disconnectMessage, "disconnectMessage",
     u"Вы хотите отключить терминал в ресторане %s"},
    {AppTranslates::disconnectAccept, "disconnectAccept", u"Да, отключить"},
    {AppTranslates::alertError, "alertError", u"Ошибка"},
    {AppTranslates::alertAccept, "alertAccept", u"Понятно"},
    {AppTranslates::alertRepeat, "alertRepeat", u"Повторить"},
    {AppTranslates::errorUnknown, "errorUnknown", u"Что-то пошло не так"},
    {AppTranslates::errorConnection, "errorConnection", u"Не удалось подключиться к интернету"},
    {AppTranslates::authErrorTitle, "authErrorTitle", u"Не удалось войти в аккаунт"},
}};

// Checks that row i holds the enumerator with value i, since entryOf indexes by that value without
// searching. Swapping two rows fails the build, and so does a list shorter than the array size:
// the rows left over are zero-initialised, and value 0 matches only at index 0. The loop covers
// the table, not the enumeration, so an enumerator added at the end needs a row and a larger size
// here.
constexpr bool entriesInOrder() {
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    if (static_cast<std::size_t>(kEntries[i].entry) != i) return false;
  }
  return true;
}
static_assert(entriesInOrder(), "catalogue entries must follow the enumeration order");

const Entry& entryOf(AppTranslates entry) { return kEntries[static_cast<std::size_t>(entry)]; }

// Derived from the table rather than written out again, so the list of entries cannot drift from
// the rows.
constexpr std::array<AppTranslates, kEntries.size()> allEntries() {
  std::array<AppTranslates, kEntries.size()> all{};
  for (std::size_t i = 0; i < kEntries.size(); ++i) all[i] = kEntries[i].entry;
  return all;
}
constexpr auto kAll = allEntries();

// The build configuration's replacement. A malformed entry is logged and skipped, so that a
// bad configuration never takes a text off the screen.
std::optional<QString> buildConfigText(const QString& key, const SourceLocation& caller) {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<ServiceDrovikBuildConfig>()) return std::nullopt;
  const auto service = registry.get<ServiceDrovikBuildConfig>();
  if (!service->hasBuildConfig()) return std::nullopt;
  try {
    // Only a FormatError is turned into "no replacement"; any other exception passes on to the
    // caller of toString.
    return service->getBuildConfig().getTranslate(key);
  } catch (const FormatError& error) {
    logE("texts_model key[" + key + "]", error, caller);
    return std::nullopt;
  }
}

std::optional<QString> tableText(const QString& key) {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<Translate>()) return std::nullopt;
  return registry.get<Translate>()->getTranslate(key);
}

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const AppTranslates> allAppTranslates() { return kAll; }

QString keyName(AppTranslates entry) { return QString::fromLatin1(entryOf(entry).key); }

QString builtInText(AppTranslates entry) { return QString::fromUtf16(entryOf(entry).text); }

QString toString(AppTranslates entry) {
  const QString key = keyName(entry);
  const auto replacement = buildConfigText(key, SourceLocation::current());
  if (replacement && !replacement->isEmpty()) return *replacement;
  // Needs no test for empty text, unlike the replacement above: Translate::init stores only
  // non-empty texts.
  if (const auto text = tableText(key)) return *text;
  return builtInText(entry);
}

// The inner call passes a QString and so picks the other overload instead of calling itself.
QString toUpperCaseIfDefault(AppTranslates entry) { return toUpperCaseIfDefault(toString(entry)); }

QString withPlaceholders(const QString& text, const QStringList& values) {
  const QString placeholder = QStringLiteral("%s");
  QString result = text;
  // The search resumes behind each inserted value, which keeps a "%s" inside a value from being
  // filled. With the text "%s, %s" and the values "%s" and "A" the result is "%s, A".
  qsizetype from = 0;
  for (const QString& value : values) {
    const qsizetype at = result.indexOf(placeholder, from);
    // Surplus values are dropped here. With too few values the loop ends earlier and the remaining
    // "%s" stay in the text.
    if (at < 0) break;
    result.replace(at, placeholder.size(), value);
    from = at + value.size();
  }
  return result;
}

// Zero, one and two have entries of their own; other numbers go by their last digits. 21 ends in 1
// and takes One, 24 takes Few, while 11 and 112 take Many because 11 to 14 are exceptions in
// Russian.
QString pluralBonus(qint64 n) {
  if (n == 0) return toString(AppTranslates::pluralBonusZero);
  if (n == 1) return toString(AppTranslates::pluralBonusOne);
  if (n == 2) return toString(AppTranslates::pluralBonusTwo);
  // The remainder of a negative number is negative in C++, so the sign is dropped after the
  // division: -21 gives 1 and 21.
  const qint64 lastDigit = std::llabs(n % 10);
  const qint64 lastTwo = std::llabs(n % 100);
  if (lastDigit == 1 && lastTwo != 11) return toString(AppTranslates::pluralBonusOne);
  if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14)) {
    return toString(AppTranslates::pluralBonusFew);
  }
  return toString(AppTranslates::pluralBonusMany);
}

}  // namespace gs
