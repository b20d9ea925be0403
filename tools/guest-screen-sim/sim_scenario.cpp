/*
 * Builds the built-in demo visit as JSON and turns script text into timed steps. The helpers
 * assemble dishes, order lines and loyalty data, and Visit holds the changing order state and
 * renders it as a full context. standardScript changes the Visit step by step and stores a
 * snapshot after each change. Its output still holds the placeholder tokens, so it has to go
 * through parse as text, just like a script from a file.
 */
#include "sim_scenario.h"

#include <stdexcept>

namespace gs::sim {

namespace {

using Json = nlohmann::ordered_json;

// Amounts are kept in kopecks so that every total the POS sends adds up exactly.
std::string money(long kopecks) {
  char text[32];
  // Splits whole and fractional parts with integer arithmetic, so 6050 gives "60.50". Expects a
  // non-negative amount.
  std::snprintf(text, sizeof text, "%ld.%02ld", kopecks / 100, kopecks % 100);
  return text;
}

// The token stays in the path until parse replaces it with the real base, for example
// {{images}}/images/dish/eclair.png.
std::string image(const char* kind, const char* name) {
  return SimScenario::kImagesToken.toStdString() + "/images/" + kind + "/" + name + ".png";
}

struct Dish {
  const char* name;
  long price;  // kopecks
};

Json product(const Dish& dish, double quantity, const std::vector<Json>& modifiers = {}) {
  // Adding 0.5 before the cast rounds to the nearest kopeck for non-negative values: half a
  // croissant at 26000 costs 13000. The cost leaves out the modifiers, which carry their own, so
  // totals must add them separately.
  const long cost = static_cast<long>(dish.price * quantity + 0.5);
  return {{"name", dish.name}, {"quantity", quantity}, {"price", money(dish.price)},
          {"cost", money(cost)}, {"modifiers", modifiers}};
}

Json modifier(const Dish& dish, double quantity) { return product(dish, quantity); }

Json line(const Json& primary) { return {{"itemType", 0}, {"primary", primary}, {"modifiers", Json::array()}}; }

// Modifiers passed here belong to the line as a whole, while those of each half sit inside primary
// and secondary.
Json compoundLine(const Json& primary, const Json& secondary, const std::vector<Json>& modifiers) {
  return {{"itemType", 1}, {"primary", primary}, {"secondary", secondary}, {"modifiers", modifiers}};
}

// Sums the costs already in the JSON, so quantities must not be multiplied in again. The
// cappuccino line gives 38000 + 8000 + 12100 = 58100 kopecks.
long lineTotal(const Json& item) {
  auto kopecks = [](const Json& product) {
    // Parsing "60.50" and multiplying by 100 can land just beside the whole number, so the result
    // is rounded rather than truncated.
    long sum = std::lround(std::stod(product["cost"].get<std::string>()) * 100);
    for (const Json& m : product["modifiers"]) sum += std::lround(std::stod(m["cost"].get<std::string>()) * 100);
    return sum;
  };
  long total = kopecks(item["primary"]);
  // Only compound lines have a secondary part. The primary part and the line's modifiers array are
  // read unconditionally, so every line needs both, even if the array is empty.
  if (item.contains("secondary")) total += kopecks(item["secondary"]);
  for (const Json& m : item["modifiers"]) total += std::lround(std::stod(m["cost"].get<std::string>()) * 100);
  return total;
}

Json recommendations() {
  return Json::array({
      {{"name", "Чизкейк Нью-Йорк"}, {"tags", {"десерт"}}, {"imageUrl", image("dish", "cheesecake")},
       {"price", "320.00"}, {"weight", 120}, {"weightType", "г"}},
      {{"name", "Лимонад манго-маракуйя"}, {"tags", Json::array()}, {"imageUrl", image("dish", "lemonade")},
       {"price", "210.00"}, {"weight", 0.4}, {"weightType", "л"}},
      {{"name", "Эклер фисташковый"}, {"tags", {"десерт"}}, {"imageUrl", image("dish", "eclair")},
       {"price", "180.00"}, {"weight", 70}, {"weightType", "г"}},
  });
}

Json promotions() {
  return Json::array({
      {{"name", "Второй кофе @GENERAL@-50%@GENERAL@"}, {"tags", {"кофе"}},
       {"imageUrl", image("banner", "Второй кофе -50%")}},
      {{"name", "Завтрак до 12:00 со скидкой 15%"}, {"tags", Json::array()},
       {"imageUrl", image("banner", "Завтраки до 12:00")}},
  });
}

Json loyalty(long pointsSpent, long pointsEarned, bool withClient) {
  return {{"recommendations", recommendations()},
          {"promotions", promotions()},
          {"anonymousGreetingText", "Здравствуйте!"},
          {"anonymousLoyaltyText", "Станьте участником программы лояльности и копите баллы"},
          {"anonymousQrData", "https://loyalty.example.com/join?r=42"},
          {"clientGreetingMessage", withClient ? "Рады видеть вас снова!" : ""},
          {"clientPointsTotal", withClient ? 1530 : 0},
          {"clientPointsAvailable", withClient ? 1200 : 0},
          {"orderPointsSpent", pointsSpent},
          {"orderPointsEarned", pointsEarned},
          {"promotionsApplied", pointsSpent > 0 ? 1 : 0},
          {"bonusEarnEnabled", true},
          {"loyaltyEnabled", true}};
}

Json client() {
  return {{"name", "Анна"}, {"surname", "Смирнова"}, {"phoneNumber", "+79161234567"},
          {"cardNumber", "7700 1234 5678"}, {"imageUrl", image("avatar", "anna")}};
}

// Also the base for order contexts: Visit::context starts from this and overwrites the fields that
// differ, so a field added here appears in every step.
Json idleContext() {
  return {{"terminalId", SimScenario::kPosTerminalToken.toStdString()},
          {"greetingText", "Добро пожаловать!"},
          {"roundingRule", "None"},
          {"greetingPromoImages",
           {image("slide", "Завтраки весь день"), image("slide", "Свежая выпечка"), image("slide", "Кофе с собой")}},
          {"currentIikoScreen", "OrdersScreen"},
          {"orderOpened", false},
          {"order", nullptr},
          {"settings", {{"session_expiration_time_minutes", 180}}}};
}

// The state of the visit as the cashier builds it up.
struct Visit {
  std::vector<Json> lines;
  bool withClient = false;
  long discount = 0;  // kopecks
  long pointsSpent = 0;
  long pointsEarned = 0;
  const char* screen = "OrderEditScreen";
  const char* status = "New";

  // Renders the whole state each time, not a difference from the previous step, so each step can
  // be shown without the earlier ones.
  Json context() const {
    Json order{{"id", "5f0c2d9e-7a41-4e02-9b6d-0c8e1f3a2b44"},
               {"number", "1042"},
               {"status", status},
               {"discountAmount", money(discount)},
               {"orderItems", lines},
               {"loyalty", loyalty(pointsSpent, pointsEarned, withClient)},
               {"client", withClient ? client() : Json(nullptr)}};
    Json context = idleContext();
    context["roundingRule"] = "Down";
    context["currentIikoScreen"] = screen;
    context["orderOpened"] = true;
    context["order"] = std::move(order);
    return context;
  }

  // The sum before discount and points; neither is subtracted here.
  long total() const {
    long sum = 0;
    for (const Json& item : lines) sum += lineTotal(item);
    return sum;
  }
};

}  // namespace

Json SimScenario::standardScript() {
  const Dish cappuccino{"Капучино 300 мл", 19000}, vanilla{"Сироп ваниль", 4000},
      oatMilk{"Молоко овсяное", 6050}, syrniki{"Сырники со сметаной (фирменные)", 34550},
      croissant{"Круассан миндальный", 26000}, margherita{"Пицца Маргарита (половина)", 34000},
      pepperoni{"Пицца Пепперони (половина)", 39000}, cheeseCrust{"Сырный бортик", 12000},
      doubleCheese{"Двойной сыр", 9000}, mors{"Морс клюквенный 0,5 л", 14990},
      omelette{"Омлет с ветчиной", 29000}, tea{"Чай чёрный чайник", 25000}, juice{"Сок апельсиновый", 18000};

  Json steps = Json::array();
  // waitMs is the pause before this context is published, not how long it stays on screen.
  auto add = [&steps](int waitMs, Json context) {
    steps.push_back({{"wait_ms", waitMs}, {"context", std::move(context)}});
  };
  add(0, idleContext());
  Visit visit;
  add(8000, visit.context());
  const std::vector<Json> lines{
      line(product(cappuccino, 2, {modifier(vanilla, 2), modifier(oatMilk, 2)})),
      line(product(syrniki, 1)),
      line(product(croissant, 0.5)),
      compoundLine(product(margherita, 1, {modifier(doubleCheese, 1)}), product(pepperoni, 1),
                   {modifier(cheeseCrust, 1)}),
      line(product(mors, 3)),
      line(product(omelette, 1)),
      line(product(tea, 1)),
      line(product(juice, 2)),
  };
  // Each line gets its own step, so the order grows by one item every 2.5 seconds.
  for (const Json& item : lines) {
    visit.lines.push_back(item);
    add(2500, visit.context());
  }
  visit.withClient = true;
  add(3000, visit.context());
  // All lines must be in place by now. They total 334620 kopecks, so the discount is 33462, sent
  // as "334.62".
  visit.discount = visit.total() / 10;
  visit.pointsSpent = 150;
  // One point per full 100 roubles after the discount, and it needs the discount set above:
  // (334620 - 33462) / 10000 gives 30. The points spent do not reduce it.
  visit.pointsEarned = (visit.total() - visit.discount) / 10000;
  add(3000, visit.context());
  visit.screen = "OrderPayScreen";
  add(4000, visit.context());
  visit.status = "Closed";
  add(4000, visit.context());
  add(6000, idleContext());
  return Json{{"steps", steps}};
}

std::vector<ScenarioStep> SimScenario::parse(const QString& scriptText, const QString& imagesBase,
                                             const QString& posTerminalId) {
  QString text = scriptText;
  // Replacement works on the raw text before parsing, so the values land inside JSON string
  // literals and must not contain characters that need escaping there, such as quotes or
  // backslashes.
  text.replace(kImagesToken, imagesBase).replace(kPosTerminalToken, posTerminalId);
  // With exceptions off, malformed JSON yields a discarded value that is not an object, so it
  // fails the shape check below with the same message.
  const Json script = Json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false);
  if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array()) {
    throw std::runtime_error("the script must be a JSON object with a \"steps\" array");
  }
  std::vector<ScenarioStep> steps;
  for (const Json& step : script["steps"]) {
    // is_object comes first because value() throws on other types. A missing key falls back to
    // null and fails like a wrong type. The parser stores only non-negative integers as unsigned,
    // so -1 and 2.5 are both rejected.
    if (!step.is_object() || !step.value("context", Json()).is_object() ||
        !step.value("wait_ms", Json()).is_number_unsigned()) {
      // steps holds the ones accepted so far, so size() + 1 is the one-based number of the failing
      // step.
      throw std::runtime_error("step " + std::to_string(steps.size() + 1) +
                               " needs \"wait_ms\" (a whole number) and \"context\" (an object)");
    }
    steps.push_back({std::chrono::milliseconds(step["wait_ms"].get<long>()), step["context"]});
  }
  // An empty array passes the shape check, so it is refused here; callers get at least one step or
  // an exception.
  if (steps.empty()) throw std::runtime_error("the script has no steps");
  return steps;
}

}  // namespace gs::sim
