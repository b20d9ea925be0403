// What one hostile message or file can cost the UI thread: the worst inputs of each decoder of
// outside input at its size cap. A broker body is decoded on the decoding thread (`worker/`
// rows, off the UI thread); the UI thread routes what comes back (`envelope/`) and the home
// screen reads the context it shows (`context/`). Configuration documents and the translation
// table are decoded on the UI thread whole. Refused inputs count as much as accepted ones.
#include "app/models/app_context.h"
#include "app/models/payload_root.h"
#include "app/models/rabbit_message.h"
#include "app/services/rabbit_delivery.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "app/tools/tools_mapper_decimal.h"
#include "bench_application.h"
#include "core/models/build_config.h"
#include "core/models/design_config.h"
#include "core/services/service_drovik_build_config.h"
#include "core/tools/fonts_loader.h"
#include "core/translate/translator_service.h"
#include "home_stage.h"
#include "support/errors.h"
#include "support/json/json_document.h"
#include "support/registry/registry.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace gs;
using Ordered = nlohmann::ordered_json;

constexpr std::size_t kBodyCap = ServiceRabbit::kMaxBodyBytes;
constexpr std::size_t kDocumentCap = ServiceDrovikBuildConfig::kMaxDocumentBytes;
constexpr std::size_t kTableCap = TranslatorService::kMaxTableBytes;

// `unit` repeated until the text would pass `cap`, between `head` and `tail`.
QByteArray filled(std::size_t cap, const std::string& head, const std::string& unit,
                  const std::string& separator, const std::string& tail) {
  std::string text = head;
  bool first = true;
  while (text.size() + unit.size() + separator.size() + tail.size() < cap) {
    if (!first) text += separator;
    text += unit;
    first = false;
  }
  return QByteArray::fromStdString(text + tail);
}

// Brackets opened and closed as deep as `cap` allows, between `head` and `tail`.
QByteArray nested(std::size_t cap, const std::string& head, const std::string& tail) {
  const std::size_t depth = (cap - head.size() - tail.size()) / 2;
  return QByteArray::fromStdString(head + std::string(depth, '[') + std::string(depth, ']') + tail);
}

render::StageOptions stageOptions() {
  render::StageOptions options;
  options.assetsDir = QStringLiteral(GS_FIXTURES_DIR "/../../assets");
  return options;
}

// The display's services as the program runs them, paired with the POS terminal of the contexts
// below; the log is quiet.
struct PairedDisplay {
  PairedDisplay() : stage(stageOptions()) {
    locate<ServiceTerminals>()->init();
    const Ordered root{{"seconds_left", 300},
                       {"payload",
                        {{"connection", {{"terminal_id", "pos-terminal-7"}, {"component_name", "pos"}}},
                         {"terminal_info",
                          {{"terminal", {{"id", "t-1"}, {"name", "1"}}},
                           {"terminal_group", {{"id", "g-1"}, {"name", "1"}}},
                           {"restaurant", {{"name", "r"}, {"company_name", "r"}, {"address", "a"}}}}}}}};
    locate<ServicePayloads>()->setData(RootPayload::fromJson(root));
  }
  render::HomeStage stage;
};

PairedDisplay& pairedDisplay() {
  static PairedDisplay* display = [] {
    render::benchApplication();
    return new PairedDisplay();  // never destroyed, as the application
  }();
  return *display;
}

// Addressed to this display, so that the UI thread routes it all the way to the screen.
std::string envelopeHead() {
  return R"({"method":"create_task","data":{"id":"t-1","terminal_id":")" +
         locate<ServiceTerminals>()->terminalId().toStdString() +
         R"(","component_key":"guest-screen-app","method":"gs_update_context","payload":)";
}

const std::string kContextHead =
    R"({"terminalId":"pos-terminal-7","currentIikoScreen":"OrderEditScreen","orderOpened":true,"order":{"id":"1",)"
    R"("number":"1","orderItems":[)";
const std::string kContextTail = "]}}";
const std::string kSmallLine = R"({"primary":{"name":"x","quantity":1,"price":1,"cost":1}})";
// What the envelope adds around a context.
constexpr std::size_t kEnvelopeRoom = 400;

// One order line with every amount at the digit cap and two modifiers.
std::string capLine() {
  const std::string amount = std::string(Decimal::kMaxInputDigits - 2, '9') + ".99";
  const Ordered modifier{{"name", "Сироп"}, {"quantity", 1}, {"price", amount}, {"cost", amount}};
  return Ordered{{"primary", {{"name", "Стейк рибай на гриле"}, {"quantity", "999.999"}, {"price", amount},
                              {"cost", amount}}},
                 {"modifiers", {modifier, modifier}}}
      .dump();
}

QByteArray contextOf(const std::string& line) {
  return filled(kBodyCap - kEnvelopeRoom, kContextHead, line, ",", kContextTail);
}

QByteArray contextOfCapLines() { return contextOf(capLine()); }

// As many lines as the cap holds: the most the screen has to total and price.
QByteArray contextOfSmallLines() { return contextOf(kSmallLine); }

QByteArray contextOfHugeAmounts() {
  return contextOf(R"({"primary":{"name":"x","quantity":1,"price":")" + std::string(1'000'000, '7') +
                   R"(","cost":1}})");
}

QByteArray contextOfUnknownKeys() {
  return filled(kBodyCap - kEnvelopeRoom, R"({"terminalId":"pos-terminal-7",)", R"("k":{"a":[1,2,3],"b":"cd"})",
                ",", "}");
}

QByteArray contextOfDeepNesting() {
  return nested(kBodyCap - kEnvelopeRoom, R"({"terminalId":"pos-terminal-7","extra":)", "}");
}

QByteArray envelopeOf(const QByteArray& context) {
  return QByteArray::fromStdString(envelopeHead()) + context + "}}";
}

void reportInput(benchmark::State& state, const QByteArray& input, bool refused) {
  state.counters["bytes"] = static_cast<double>(input.size());
  state.counters["refused"] = refused ? 1 : 0;
}

// What the decoding thread does with a body.
void measureWorker(benchmark::State& state, const QByteArray& body) {
  bool refused = false;
  for (auto _ : state) {
    const RabbitDelivery delivery = RabbitDelivery::decode(body);
    refused = delivery.failure != nullptr;
    benchmark::DoNotOptimize(delivery);
  }
  reportInput(state, body, refused);
}

// What the UI thread does with a body: the cap check, then routing the decoded delivery up to
// the context on screen (which frees the one before).
void measureEnvelope(benchmark::State& state, const QByteArray& body) {
  auto rabbit = locate<ServiceRabbit>();
  bool refused = false;
  for (auto _ : state) {
    state.PauseTiming();
    RabbitDelivery delivery = RabbitDelivery::decode(body);
    refused = delivery.failure != nullptr;
    state.ResumeTiming();
    benchmark::DoNotOptimize(body.size() > ServiceRabbit::kMaxBodyBytes);
    rabbit->applyDelivery(std::move(delivery));
  }
  reportInput(state, body, refused);
}

std::optional<AppContext> decodedContext(const QByteArray& text) {
  try {
    return AppContext::fromJson(parseJsonDocument(text));
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

// The context as the home screen reads it: totalled and every line's price written.
void measureContext(benchmark::State& state, const QByteArray& text) {
  const std::optional<AppContext> context = decodedContext(text);
  const ToolsMapperDecimal mapper;
  for (auto _ : state) {
    if (!context || !context->order()) continue;
    benchmark::DoNotOptimize(mapper.roundPrice_optionalDot(context->order()->getAmountDue(context->roundingRule())));
    for (const OrderItem& item : context->order()->orderItems()) {
      benchmark::DoNotOptimize(mapper.roundPrice_optionalDot(item.getTotalPrice()));
    }
  }
  reportInput(state, text, !context);
  state.counters["lines"] = context && context->order() ? context->order()->orderItems().size() : 0;
}

// The home screen shown for the context, after one of a single line: its whole rebuild.
void measureHome(benchmark::State& state, const QByteArray& text) {
  const std::optional<AppContext> context = decodedContext(text);
  const std::optional<AppContext> small = decodedContext(QByteArray::fromStdString(kContextHead + kSmallLine + kContextTail));
  auto& stage = pairedDisplay().stage;
  for (auto _ : state) {
    state.PauseTiming();
    stage.show(*small);
    state.ResumeTiming();
    if (context) stage.show(*context);
  }
  reportInput(state, text, !context);
}

// Runs `decode` on `input` on the UI thread; a refusal (FormatError) is one of the outcomes.
void measureDocument(benchmark::State& state, const QByteArray& input,
                     const std::function<void(const QByteArray&)>& decode) {
  bool refused = false;
  for (auto _ : state) {
    try {
      decode(input);
    } catch (const FormatError&) {
      refused = true;
    }
  }
  reportInput(state, input, refused);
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

using Measure = std::function<void(benchmark::State&, const QByteArray&)>;

Measure document(std::function<void(const QByteArray&)> decode) {
  return [decode](benchmark::State& state, const QByteArray& input) { measureDocument(state, input, decode); };
}

struct Case {
  std::string name;
  std::function<QByteArray()> input;
  Measure measure;
};

// Every broker body under the worker and the UI thread, and its context under the home screen.
void addBrokerCases(std::vector<Case>& cases) {
  const std::vector<std::pair<std::string, std::function<QByteArray()>>> contexts{
      {"cap_digit_lines", contextOfCapLines},       {"small_lines", contextOfSmallLines},
      {"million_digit_amounts", contextOfHugeAmounts}, {"unknown_keys", contextOfUnknownKeys},
      {"deep_nesting", contextOfDeepNesting},
  };
  for (const auto& [name, context] : contexts) {
    const auto body = [context] { return envelopeOf(context()); };
    cases.push_back({"worker/" + name, body, measureWorker});
    cases.push_back({"envelope/" + name, body, measureEnvelope});
    cases.push_back({"context/" + name, context, measureContext});
    cases.push_back({"home/" + name, context, measureHome});
  }
}

std::vector<Case> documentCases() {
  const std::size_t design = kDocumentCap;  // a design comes inside the configuration document
  return {
      {"design/unknown_keys",
       [=] { return filled(design, R"({"preset":"classic",)", R"("k":{"a":[1,2,3],"b":"cd"})", ",", "}"); },
       document(decodeDesign)},
      {"design/font_styles",
       [=] {
         return filled(design, R"({"font_styles":{)", R"("s":{"font_family":"Helsa Display","size":70,"weight":400})",
                       ",", "}}");
       },
       document(decodeDesign)},
      {"design/color_styles", [=] { return filled(design, R"({"color_styles":{)", R"("c":"#801E1E1E")", ",", "}}"); },
       document(decodeDesign)},
      {"design/deep_nesting", [=] { return nested(design, R"({"preset":"classic","kept":)", "}"); },
       document(decodeDesign)},
      {"build/texts_model",
       [] { return filled(kDocumentCap, R"({"texts_model":{)", R"("key":{"ru":"Заказ","en":"Order"})", ",", "}}"); },
       document(decodeBuild)},
      {"build/localizations",
       [] {
         return filled(kDocumentCap, R"({"localizations":[)", R"({"code":"ru","name":"Русский","font_family":"A"})",
                       ",", "]}");
       },
       document(decodeBuild)},
      {"build/deep_nesting", [] { return nested(kDocumentCap, R"({"general_config":)", "}"); },
       document(decodeBuild)},
      {"table/rows", [] { return filled(kTableCap, "Ключ\tru\ten\n", "orderTitle\tЗаказ\tOrder", "\n", "\n"); },
       document(decodeTable)},
      {"table/one_wide_row", [] { return filled(kTableCap, "Ключ\tru\ten\nkey", "\tx", "", "\n"); },
       document(decodeTable)},
      {"table/wide_header", [] { return filled(kTableCap, "Ключ", "\tl", "", "\nkey\tx\n"); }, document(decodeTable)},
      {"table/bad_lines", [] { return filled(kTableCap, "Ключ\tru\n", "\xff\xfe", "\n", "\n"); },
       document(decodeTable)},
  };
}

void registerAll() {
  std::vector<Case> cases;
  addBrokerCases(cases);
  for (Case& c : documentCases()) cases.push_back(std::move(c));
  for (const Case& c : cases) {
    auto* benchmark = benchmark::RegisterBenchmark(c.name.c_str(), [c](benchmark::State& state) {
      pairedDisplay();
      static std::map<std::string, QByteArray> inputs;
      auto [it, made] = inputs.try_emplace(c.name);
      if (made) it->second = c.input();
      c.measure(state, it->second);
    });
    benchmark->Unit(benchmark::kMillisecond);
    // Each run of these decodes or shows another input first, outside the measured time.
    if (c.name.starts_with("envelope/") || c.name.starts_with("home/")) {
      benchmark->Iterations(20);
    } else {
      benchmark->MinTime(0.5);
    }
  }
}

const bool registered = (registerAll(), true);

}  // namespace
