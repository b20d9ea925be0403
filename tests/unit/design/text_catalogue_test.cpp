/*
 * Checks where a displayed text comes from and how it is shaped. A text is looked up in the build
 * configuration first, then in the translation table, then among the built-in entries, and an
 * unusable value at one level falls through to the next. The fixture can feed both outer levels:
 * applyBuild sets the configuration, loadTable writes a table asset and has it read. Other tests
 * cover placeholders, plural forms, the table parser and its size limit.
 */
#include "core/services/service_drovik_build_config.h"
#include "core/tools/tools_assets.h"
#include "core/translate/app_translates.h"
#include "core/translate/translate.h"
#include "core/translate/translator_service.h"
#include "design_test_support.h"
#include "support/registry/registry.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using test::json;

class TextCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // Capture starts before the services are registered; the malformed-replacement test counts
    // lines in this log.
    logs = test::captureLogs();
    test::registerDesignEnvironment();
  }
  // Each call replaces the whole build configuration, so texts from an earlier call no longer
  // apply. The design argument fills general_config.config, where the caps setting lives.
  void applyBuild(const char* texts, const char* design = "{}") {
    Json build = Json::object();
    build["general_config"]["config"] = json(design);
    build["texts_model"] = json(texts);
    locate<ServiceDrovikBuildConfig>()->setBuildConfig(BuildConfig::fromJson(build));
  }
  // Writes the asset before init() reads it. An AssetError from init() passes through to the
  // caller, which the size test relies on.
  void loadTable(const QByteArray& table) {
    test::writeAsset("assets/translate.txt", table);
    locate<Translate>()->init();
  }
  std::shared_ptr<test::LogCapture> logs;
};

TEST_F(TextCatalogue, HoldsFortySevenEntriesWithTheirInvisibleCharacters) {
  // Adding or removing a catalogue entry means changing this count.
  EXPECT_EQ(allAppTranslates().size(), 47u);
  const struct {
    AppTranslates entry;
    const char16_t* text;
  } cases[] = {
      {AppTranslates::orderTitle, u"Заказ"},
      {AppTranslates::recommendationsTitle, u"Рекомендуем\nпопробовать"},
      {AppTranslates::dialogConnectTitle, u"Подключить\u2028терминал"},
      {AppTranslates::dialogConnectMessage,
       u"Введите код, либо воспользуйтесь\nсканером QR\u2013кода"},
      {AppTranslates::connectConfirmMessage, u"Вы хотите подключить терминал в\u00A0ресторане %s?"},
      {AppTranslates::connectSuccessTitle, u"Вы подключены\nк\u00A0терминалу"},
      {AppTranslates::connectSuccessMessage, u"Терминал №%s\u2028в ресторане %s"},
      {AppTranslates::disconnectMessage, u"Вы хотите отключить терминал в ресторане %s"},
      {AppTranslates::authErrorTitle, u"Не удалось войти в аккаунт"},
  };
  for (const auto& c : cases) {
    // The comparison is exact, so replacing a U+2028 line separator, a U+00A0 no-break space or a
    // U+2013 dash with its plain look-alike fails here.
    EXPECT_EQ(toString(c.entry), QString::fromUtf16(c.text)) << qPrintable(keyName(c.entry));
  }
  EXPECT_EQ(keyName(AppTranslates::dialogPaymentSuccessMessageClientName),
            "dialogPaymentSuccessMessageClientName");
}

TEST_F(TextCatalogue, BuildConfigurationThenTableThenBuiltIn) {
  // The table covers two keys, one of which the configuration also replaces, so the order of the
  // levels shows.
  loadTable(
      "Ключ\tRU\n"
      "orderTitle\tЗаказ из таблицы\n"
      "buttonCancel\tОтмена из таблицы\n");
  // Four shapes of replacement: an empty string, an object by language, a plain string, and an
  // object that lacks the Russian text.
  applyBuild(R"({"orderTitle": "", "buttonCancel": {"ru": "Назад", "en": "Back"},
                 "alertError": "Сбой", "alertAccept": {"en": "OK"}})");
  EXPECT_EQ(toString(AppTranslates::orderTitle), "Заказ из таблицы")
      << "an empty replacement counts as none";
  // Both levels have this key, and the configuration wins over "Отмена из таблицы".
  EXPECT_EQ(toString(AppTranslates::buttonCancel), "Назад");
  EXPECT_EQ(toString(AppTranslates::alertError), "Сбой");
  // The replacement has no ru text and the table has no such key, so the built-in text is used.
  EXPECT_EQ(toString(AppTranslates::alertAccept), "Понятно");
  EXPECT_EQ(toUpperCaseIfDefault(AppTranslates::buttonCancel), "НАЗАД");
  // Neither the configuration nor the table mentions this key.
  EXPECT_EQ(toString(AppTranslates::settingsPinAction), "Принять");

  applyBuild(R"({"buttonCancel": {"ru": "Назад"}})", R"({"caps": "off"})");
  // With caps off the text keeps its own case; without that setting the same text came out as
  // "НАЗАД".
  EXPECT_EQ(toUpperCaseIfDefault(AppTranslates::buttonCancel), "Назад");
}

TEST_F(TextCatalogue, AMalformedReplacementIsLoggedAndTheTextStays) {
  // One value is a number in place of a text, the other an object whose ru value is a number; both
  // must be passed over without an exception.
  applyBuild(R"({"orderTitle": 5, "buttonCancel": {"ru": 7}})");
  EXPECT_EQ(toString(AppTranslates::orderTitle), "Заказ");
  EXPECT_EQ(toString(AppTranslates::buttonCancel), "Отмена");
  EXPECT_EQ(logs->matching("texts_model key[").size(), 2);
}

TEST_F(TextCatalogue, PlaceholdersAreFilledInTurnWithValuesAsTheyAre) {
  EXPECT_EQ(withPlaceholders(toString(AppTranslates::connectSuccessMessage), {"7", "Central"}),
            QString::fromUtf16(u"Терминал №7\u2028в ресторане Central"));
  // An inserted value is not scanned again: the %s inside "100%s" survives and "x" goes to the
  // second placeholder of the template.
  EXPECT_EQ(withPlaceholders("%s and %s", {"100%s", "x"}), "100%s and x");
  // Surplus values are ignored.
  EXPECT_EQ(withPlaceholders("%s", {"a", "b"}), "a");
}

TEST_F(TextCatalogue, PluralOfPoints) {
  const struct {
    qint64 n;
    const char16_t* word;
  } cases[] = {
      {0, u"Баллов"}, {1, u"Балл"},    {2, u"Балла"},   {3, u"Балла"},   {4, u"Балла"},
      {5, u"Баллов"}, {11, u"Баллов"}, {12, u"Баллов"}, {14, u"Баллов"}, {21, u"Балл"},
      {22, u"Балла"}, {25, u"Баллов"}, {101, u"Балл"},  {104, u"Балла"}, {111, u"Баллов"},
  };
  // The last two digits decide before the last one: 21 and 101 take the singular, while 11 and 111
  // take the same form as 5.
  for (const auto& c : cases) EXPECT_EQ(pluralBonus(c.n), QString::fromUtf16(c.word)) << c.n;
  applyBuild(R"({"pluralBonusFew": "балла*"})");
  // 23 ends in 3 and uses the replaced "few" entry.
  EXPECT_EQ(pluralBonus(23), "балла*");
  EXPECT_EQ(pluralBonus(2), "Балла") << "2 has its own entry";
}

TEST(TranslationTable, HeadersRowsAndFormatErrors) {
  // Covers a byte order mark, padded and mixed-case language names, both line endings, an escaped
  // line break, a blank key, a row without cells, invalid UTF-8 and a second header.
  const QByteArray table =
      "\xEF\xBB\xBF"
      "Ключ\t RU \tEn\r\n"
      "orderTitle\tСтрока\\nдва\tOrder\r\n"
      " order Summary Name \tСумма\n"
      "   \tпробелы вместо ключа\n"
      "\n"
      "alertError\n"
      "bad\t\xFF\xFE\n"
      "Ключ\ten\n"
      "orderTitle\tLater\n";
  const auto result = TranslatorService::parse(table);
  // The kept rows are orderTitle, orderSummaryName, alertError and the second orderTitle. The
  // blank key, the empty line and the undecodable row add none, and parse() does not merge
  // repeated keys.
  ASSERT_EQ(result.rows.size(), 4u);
  EXPECT_EQ(result.rows[0].key, "orderTitle");
  EXPECT_EQ(result.rows[0].text("ru"), "Строка\nдва");
  EXPECT_EQ(result.rows[0].text("en"), "Order") << "one trailing carriage return removed";
  // Spaces are removed inside the key as well as around it.
  EXPECT_EQ(result.rows[1].key, "orderSummaryName");
  EXPECT_EQ(result.rows[1].text("en"), "") << "a missing cell is an empty text";
  EXPECT_EQ(result.rows[2].key, "alertError");
  EXPECT_EQ(result.rows[3].text("en"), "Later");
  EXPECT_FALSE(result.rows[3].text("ru")) << "the later header replaced the languages";
  EXPECT_TRUE(result.error.startsWith("Неверный формат [bad\t"));
  EXPECT_EQ(result.error.count('\n'), 1);
}

TEST_F(TextCatalogue, TranslateKeepsTheLastRussianTextOfAKey) {
  loadTable("Ключ\tru\norderTitle\tПервый\norderTitle\tВторой\nalertError\t\n");
  EXPECT_EQ(locate<Translate>()->getTranslate("orderTitle"), "Второй");
  // An empty cell counts as no translation, so toString below falls back to the built-in text.
  EXPECT_FALSE(locate<Translate>()->getTranslate("alertError"));
  EXPECT_EQ(toString(AppTranslates::alertError), "Ошибка");
}

// A table over the cap is refused unparsed, as a missing one is; a normal one still applies.
TEST_F(TextCatalogue, AMissingOrOversizedTableFailsInitAndTextsStayBuiltIn) {
  // No table has been written in this test yet, so this is the missing-file case.
  EXPECT_THROW(locate<Translate>()->init(), AssetError);
  QByteArray oversized("Ключ\tru\norderTitle\tБольшой заказ\n");
  // Pads with line breaks to exactly one byte over the limit. size() counts UTF-8 bytes, in which
  // each Cyrillic letter takes two.
  oversized.append(TranslatorService::kMaxTableBytes + 1 - oversized.size(), '\n');
  EXPECT_THROW(loadTable(oversized), AssetError);
  EXPECT_FALSE(locate<Translate>()->getTranslate("orderTitle"));
  EXPECT_EQ(toString(AppTranslates::orderTitle), "Заказ");
  // Cutting off one padding byte gives a table of exactly the limit, which is accepted; it also
  // shows that init() can succeed after having failed.
  loadTable(oversized.left(TranslatorService::kMaxTableBytes));
  EXPECT_EQ(toString(AppTranslates::orderTitle), "Большой заказ");
}

}  // namespace
}  // namespace gs
