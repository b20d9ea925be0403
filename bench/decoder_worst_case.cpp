// The worst inputs of each decoder of outside input, at the size of the broker's body cap
// (4 MiB): what one hostile message or file can cost the UI thread. Inputs that are refused
// count as much as accepted ones, since the refusal runs on the same thread.
#include "app/models/app_context.h"
#include "app/models/rabbit_message.h"
#include "app/services/service_rabbit.h"
#include "app/tools/tools_mapper_decimal.h"
#include "core/models/build_config.h"
#include "core/models/design_config.h"
#include "core/tools/fonts_loader.h"
#include "core/translate/translator_service.h"
#include "support/errors.h"
#include "support/json/json_document.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>

namespace {

using namespace gs;
using Ordered = nlohmann::ordered_json;

constexpr std::size_t kCap = ServiceRabbit::kMaxBodyBytes;

// `unit` repeated until the text would pass the cap, between `head` and `tail`.
QByteArray filled(const std::string& head, const std::string& unit, const std::string& separator,
                  const std::string& tail) {
  std::string text = head;
  bool first = true;
  while (text.size() + unit.size() + separator.size() + tail.size() < kCap) {
    if (!first) text += separator;
    text += unit;
    first = false;
  }
  return QByteArray::fromStdString(text + tail);
}

// Brackets opened and closed as deep as the size allows, between `head` and `tail`.
QByteArray nested(const std::string& head, const std::string& tail) {
  const std::size_t depth = (kCap - head.size() - tail.size()) / 2;
  return QByteArray::fromStdString(head + std::string(depth, '[') + std::string(depth, ']') + tail);
}

const std::string kEnvelopeHead =
    R"({"method":"create_task","data":{"id":"t-1","terminal_id":"display-1","component_key":"guest-screen-app",)"
    R"("method":"gs_update_context","created_at":"2026-01-15T12:00:00.000Z","payload":)";
const std::string kContextHead =
    R"({"terminalId":"pos-terminal-7","currentIikoScreen":"OrderEditScreen","orderOpened":true,"order":{"id":"1",)"
    R"("number":"1","orderItems":[)";
const std::string kContextTail = "]}}";

// One order line with every amount at the digit cap and two modifiers.
std::string capLine() {
  const std::string amount = std::string(Decimal::kMaxInputDigits - 2, '9') + ".99";
  const Ordered modifier{{"name", "Сироп"}, {"quantity", 1}, {"price", amount}, {"cost", amount}};
  return Ordered{{"primary", {{"name", "Стейк рибай на гриле"}, {"quantity", "999.999"}, {"price", amount},
                              {"cost", amount}}},
                 {"modifiers", {modifier, modifier}}}
      .dump();
}

QByteArray contextOfCapLines() { return filled(kContextHead, capLine(), ",", kContextTail); }

QByteArray contextOfHugeAmounts() {
  const std::string huge(1'000'000, '7');
  const std::string line = R"({"primary":{"name":"x","quantity":1,"price":")" + huge + R"(","cost":1}})";
  return filled(kContextHead, line, ",", kContextTail);
}

QByteArray contextOfUnknownKeys() {
  return filled(R"({"terminalId":"pos-terminal-7",)", R"("k":{"a":[1,2,3],"b":"cd"})", ",", "}");
}

QByteArray envelopeOf(const QByteArray& context) {
  return QByteArray::fromStdString(kEnvelopeHead) + context + "}}";
}

// Runs `decode` on `input`; a refusal (FormatError) is one of the outcomes measured.
void measure(benchmark::State& state, const QByteArray& input, const std::function<void(const QByteArray&)>& decode) {
  int refused = 0;
  for (auto _ : state) {
    try {
      decode(input);
    } catch (const FormatError&) {
      ++refused;
    }
  }
  state.counters["bytes"] = static_cast<double>(input.size());
  state.counters["refused"] = refused > 0 ? 1 : 0;
}

void decodeEnvelope(const QByteArray& body) {
  ServiceRabbit::loggedBody(body);
  benchmark::DoNotOptimize(RabbitMessage::fromJson(parseJsonDocument(body)));
}

// The context as the home screen uses it: decoded, totalled and every line's price written.
void decodeContext(const QByteArray& text) {
  const AppContext context = AppContext::fromJson(parseJsonDocument(text));
  if (!context.order()) return;
  const ToolsMapperDecimal mapper;
  benchmark::DoNotOptimize(mapper.roundPrice_optionalDot(context.order()->getAmountDue(context.roundingRule())));
  for (const OrderItem& item : context.order()->orderItems()) {
    benchmark::DoNotOptimize(mapper.roundPrice_optionalDot(item.getTotalPrice()));
  }
}

void decodeDesign(const QByteArray& text) {
  const DesignConfig config = DesignConfig::fromJson(parseJsonDocument(text));
  config.resolvedBasic();
  config.resolvedClassic();
  config.resolvedModern();
  benchmark::DoNotOptimize(config.toJson().dump());
}

void decodeBuild(const QByteArray& text) {
  const Json document = parseJsonDocument(text);
  FontsLoader::findFamiliesInDocument(document);
  const BuildConfig config = BuildConfig::fromJson(document);
  benchmark::DoNotOptimize(FontsLoader::findFamilies(config));
  benchmark::DoNotOptimize(config.toJson().dump());
}

void decodeTable(const QByteArray& text) { benchmark::DoNotOptimize(TranslatorService::parse(text)); }

void registerAll() {
  struct Case {
    const char* name;
    std::function<QByteArray()> input;
    std::function<void(const QByteArray&)> decode;
  };
  const std::vector<Case> cases{
      {"envelope/cap_digit_lines", [] { return envelopeOf(contextOfCapLines()); }, decodeEnvelope},
      {"envelope/million_digit_amounts", [] { return envelopeOf(contextOfHugeAmounts()); }, decodeEnvelope},
      {"envelope/unknown_keys", [] { return envelopeOf(contextOfUnknownKeys()); }, decodeEnvelope},
      {"envelope/deep_nesting", [] { return nested(kEnvelopeHead, "}}"); }, decodeEnvelope},
      {"context/cap_digit_lines", contextOfCapLines, decodeContext},
      {"context/million_digit_amounts", contextOfHugeAmounts, decodeContext},
      {"context/unknown_keys", contextOfUnknownKeys, decodeContext},
      {"context/deep_nesting", [] { return nested(R"({"terminalId":"x","extra":)", "}"); }, decodeContext},
      {"design/unknown_keys", [] { return filled(R"({"preset":"classic",)", R"("k":{"a":[1,2,3],"b":"cd"})", ",", "}"); },
       decodeDesign},
      {"design/font_styles",
       [] {
         return filled(R"({"font_styles":{)", R"("s":{"font_family":"Helsa Display","size":70,"weight":400})", ",", "}}");
       },
       decodeDesign},
      {"design/color_styles", [] { return filled(R"({"color_styles":{)", R"("c":"#801E1E1E")", ",", "}}"); },
       decodeDesign},
      {"design/deep_nesting", [] { return nested(R"({"preset":"classic","kept":)", "}"); }, decodeDesign},
      {"build/texts_model", [] { return filled(R"({"texts_model":{)", R"("key":{"ru":"Заказ","en":"Order"})", ",", "}}"); },
       decodeBuild},
      {"build/localizations",
       [] { return filled(R"({"localizations":[)", R"({"code":"ru","name":"Русский","font_family":"A"})", ",", "]}"); },
       decodeBuild},
      {"build/deep_nesting", [] { return nested(R"({"general_config":)", "}"); }, decodeBuild},
      {"table/rows", [] { return filled("Ключ\tru\ten\n", "orderTitle\tЗаказ\tOrder", "\n", "\n"); }, decodeTable},
      {"table/one_wide_row", [] { return filled("Ключ\tru\ten\nkey", "\tx", "", "\n"); }, decodeTable},
      {"table/wide_header", [] { return filled("Ключ", "\tl", "", "\nkey\tx\n"); }, decodeTable},
      {"table/bad_lines", [] { return filled("Ключ\tru\n", "\xff\xfe", "\n", "\n"); }, decodeTable},
  };
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(c.name, [c](benchmark::State& state) {
      static std::map<std::string, QByteArray> inputs;
      auto [it, made] = inputs.try_emplace(c.name);
      if (made) it->second = c.input();
      measure(state, it->second, c.decode);
    })->Unit(benchmark::kMillisecond)->MinTime(0.5);
  }
}

const bool registered = (registerAll(), true);

}  // namespace
