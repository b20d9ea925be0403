#include "support/json/json_document.h"
#include "support/errors.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

// nlohmann's own ordered parser is the reference for every valid text.
TEST(JsonDocument, ReadsWhatTheOrderedParserReads) {
  const char* texts[] = {
      R"({"z":1,"a":{"y":[1,2,{"k":"v"}],"b":null},"m":[]})",
      R"([{"last":true,"first":false},[[[]]],{}])",
      R"({"a":1,"b":2,"a":3})",  // repeated key: first position, last value
      R"({"b":{"a":1,"a":[2]},"a":0,"b":{"c":3},"a":{"x":1,"x":2}})",
      R"({"big":18446744073709551615,"neg":-9223372036854775808,"f":-2.5e-3,"i":7})",
      R"({"text":"\u0416\u00e9\ud83d\ude00 \"quoted\" \\ \n"})",
      R"("just a string")",
      "  42  ",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const Json parsed = parseJsonDocument(QByteArray(text));
    EXPECT_EQ(parsed.dump(), Json::parse(text).dump());
  }
}

// Long and short keys (inline and heap strings) in an object far larger than any record.
TEST(JsonDocument, ManyKeysWithRepeatsReadAsTheOrderedParserReadsThem) {
  std::string text = "{";
  for (int i = 0; i < 5000; ++i) {
    // Appended rather than added to a literal: GCC 12 warns wrongly about the latter (-Wrestrict).
    std::string key = i % 3 ? std::string("k") : std::string(40, 'x');
    key += std::to_string(i % 3 ? i % 1700 : i % 900);
    text += "\"" + key + "\":" + std::to_string(i) + ",";
  }
  text.back() = '}';
  EXPECT_EQ(parseJsonDocument(QByteArray::fromStdString(text)).dump(), Json::parse(text).dump());
}

TEST(JsonDocument, ObjectKeysKeepTheirOrder) {
  const Json parsed = parseJsonDocument(R"({"zeta":1,"alpha":2,"mid":{"b":1,"a":2}})");
  EXPECT_EQ(parsed.dump(), R"({"zeta":1,"alpha":2,"mid":{"b":1,"a":2}})");
}

TEST(JsonDocument, AnythingButOneDocumentIsAFormatErrorThatDoesNotQuoteTheText) {
  const char* texts[] = {
      "",
      "   ",
      R"({"token":"secret-123")",
      R"({"token":"secret-123"} {})",
      R"({"token":"secret-123",})",
      R"([1,2,)",
      R"({"token":secret-123})",
      "nul",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    try {
      parseJsonDocument(QByteArray(text));
      ADD_FAILURE() << "parsed";
    } catch (const FormatError& error) {
      EXPECT_FALSE(QString::fromUtf8(error.what()).contains("secret"));
    }
  }
}

}  // namespace
}  // namespace gs
