/*
 * Decodes and encodes loyalty data with its lists of recommendations and promotions, and prepares
 * promotion names for display. Loyalty::fromJson passes each list element to that record's own
 * fromJson; absent fields take their type's default, and toJson writes every field. For display, a
 * promotion's raw name is first normalised into lines and then cut into text items by the rich
 * text tools.
 */
#include "app/models/loyalty.h"

#include "app/models/json_fields.h"
#include "core/translate/rich_text_split.h"

#include <QRegularExpression>

namespace gs {

using namespace JsonFields;

namespace {

QString withoutLeadingSpace(const QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text[start].isSpace()) ++start;
  return text.mid(start);
}

// The promotion name with its line breaks written out and the promo-code block on a line of
// its own.
QString promotionNameLines(const QString& name, int maxLines) {
  // The greedy match runs to the last "!code! " of the first line, as the dot stops at a line
  // break. The closing space is required for a match.
  static const QRegularExpression leadingCodeBlock(QStringLiteral("^(!code!.*!code! )"));
  QString text = name;
  // Empty code pairs go before the trimming, because removing one can expose a space:
  // "!code!!code! Sale" becomes " Sale" and then "Sale". The pattern is anchored, so a space left
  // at the start would hide a code block behind it.
  text.remove(QStringLiteral("!code!!code!"));
  text = withoutLeadingSpace(text);
  // The name may carry a break as two literal characters, a backslash or slash followed by n; both
  // become a real line break before the lines are matched and counted.
  text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  text.replace(QStringLiteral("/n"), QStringLiteral("\n"));
  const QRegularExpressionMatch block = leadingCodeBlock.match(text);
  // "!code!AB!code! Sale" becomes "!code!AB!code! ", a break, and "Sale".
  if (block.hasMatch()) text.insert(block.capturedEnd(), QChar('\n'));
  // The code block's own line counts towards the limit, so with a limit of 2 just one line of the
  // name follows it. Zero or less means no limit.
  if (maxLines > 0) text = text.split(QChar('\n')).mid(0, maxLines).join(QChar('\n'));
  return text;
}

}  // namespace

Promotion Promotion::fromJson(const Json& json) {
  requireObject(json);
  Promotion promotion;
  promotion.name_ = text(json, "name");
  promotion.tags_ = textList(json, "tags");
  promotion.imageUrl_ = text(json, "imageUrl");
  return promotion;
}

Json Promotion::toJson() const {
  return {{"name", JsonFields::toJson(name_)},
          {"tags", JsonFields::toJson(tags_)},
          {"imageUrl", JsonFields::toJson(imageUrl_)}};
}

QList<TextItem> Promotion::getNameTextItems(int maxLines) const {
  // Both split steps change the list in place, so the colour split works on the pieces that the
  // promo-code split has left.
  QList<TextItem> items = ToolsRichText::prepareText(promotionNameLines(name_, maxLines));
  ToolsRichText::splitByPromocode(items);
  ToolsRichText::splitByColors(items);
  return items;
}

Recommendation Recommendation::fromJson(const Json& json) {
  requireObject(json);
  Recommendation recommendation;
  recommendation.name_ = text(json, "name");
  recommendation.tags_ = textList(json, "tags");
  recommendation.imageUrl_ = text(json, "imageUrl");
  // Accepts a JSON number or decimal text, but toJson() writes text in either case.
  recommendation.price_ = decimal(json, "price");
  recommendation.weight_ = decimal(json, "weight");
  recommendation.weightType_ = text(json, "weightType");
  return recommendation;
}

Json Recommendation::toJson() const {
  return {
      {"name", JsonFields::toJson(name_)},         {"tags", JsonFields::toJson(tags_)},
      {"imageUrl", JsonFields::toJson(imageUrl_)}, {"price", JsonFields::toJson(price_)},
      {"weight", JsonFields::toJson(weight_)},     {"weightType", JsonFields::toJson(weightType_)}};
}

Loyalty Loyalty::fromJson(const Json& json) {
  requireObject(json);
  Loyalty loyalty;
  // One bad element fails the whole decode, with a path such as "recommendations[1].price".
  loyalty.recommendations_ = recordList<Recommendation>(json, "recommendations");
  loyalty.promotions_ = recordList<Promotion>(json, "promotions");
  loyalty.anonymousGreetingText_ = text(json, "anonymousGreetingText");
  loyalty.anonymousLoyaltyText_ = text(json, "anonymousLoyaltyText");
  loyalty.anonymousQrData_ = text(json, "anonymousQrData");
  loyalty.clientGreetingMessage_ = text(json, "clientGreetingMessage");
  // A fraction is cut off here, so 12.7 points become 12; only the spent points below keep theirs.
  loyalty.clientPointsTotal_ = integer(json, "clientPointsTotal");
  loyalty.clientPointsAvailable_ = integer(json, "clientPointsAvailable");
  loyalty.orderPointsSpent_ = real(json, "orderPointsSpent");
  loyalty.orderPointsEarned_ = integer(json, "orderPointsEarned");
  loyalty.promotionsApplied_ = integer(json, "promotionsApplied");
  loyalty.bonusEarnEnabled_ = boolean(json, "bonusEarnEnabled");
  loyalty.loyaltyEnabled_ = boolean(json, "loyaltyEnabled");
  return loyalty;
}

Json Loyalty::toJson() const {
  return {{"recommendations", JsonFields::toJson(recommendations_)},
          {"promotions", JsonFields::toJson(promotions_)},
          {"anonymousGreetingText", JsonFields::toJson(anonymousGreetingText_)},
          {"anonymousLoyaltyText", JsonFields::toJson(anonymousLoyaltyText_)},
          {"anonymousQrData", JsonFields::toJson(anonymousQrData_)},
          {"clientGreetingMessage", JsonFields::toJson(clientGreetingMessage_)},
          {"clientPointsTotal", clientPointsTotal_},
          {"clientPointsAvailable", clientPointsAvailable_},
          {"orderPointsSpent", orderPointsSpent_},
          {"orderPointsEarned", orderPointsEarned_},
          {"promotionsApplied", promotionsApplied_},
          {"bonusEarnEnabled", bonusEarnEnabled_},
          {"loyaltyEnabled", loyaltyEnabled_}};
}

Decimal Loyalty::orderPointsSpentAmount() const {
  // Rounds for the caller alone: the stored double stays as it was and toJson() writes it
  // unrounded. Halves move away from zero, so 0.125 gives 0.13 and -0.125 gives -0.13.
  return Decimal::fromDoubleExact(orderPointsSpent_).roundedHalfAwayFromZero(2);
}

}  // namespace gs
