// Decoding, encoding and totals of a realistic 100-line order context, beside the plain JSON
// parse of the same text that every decode pays for.
#include "app/models/app_context.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

using namespace gs;

const std::string& contextText() {
  static const std::string text = [] {
    std::ifstream file(GS_FIXTURES_DIR "/contexts/order_100_lines.json");
    std::stringstream content;
    content << file.rdbuf();
    if (content.str().empty()) throw std::runtime_error("order_100_lines.json not found");
    return content.str();
  }();
  return text;
}

Decimal amountDue(const AppContext& context) {
  return context.order()->getAmountDue(context.roundingRule());
}

void BM_ParseJsonOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(contextText()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(contextText().size()));
}
BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMicrosecond);

// The same text into nlohmann's unordered document: shows what keeping key order costs.
void BM_ParseUnorderedJsonOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(contextText()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(contextText().size()));
}
BENCHMARK(BM_ParseUnorderedJsonOnly)->Unit(benchmark::kMicrosecond);

void BM_DecodeContext(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(AppContext::fromJson(Json::parse(contextText())));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(contextText().size()));
}
BENCHMARK(BM_DecodeContext)->Unit(benchmark::kMicrosecond);

void BM_DecodeContextAndTotals(benchmark::State& state) {
  for (auto _ : state) {
    const AppContext context = AppContext::fromJson(Json::parse(contextText()));
    benchmark::DoNotOptimize(context.order()->getTotalPrice());
    benchmark::DoNotOptimize(amountDue(context));
  }
}
BENCHMARK(BM_DecodeContextAndTotals)->Unit(benchmark::kMicrosecond);

void BM_RecordsFromParsedJson(benchmark::State& state) {
  const Json json = Json::parse(contextText());
  for (auto _ : state) benchmark::DoNotOptimize(AppContext::fromJson(json));
}
BENCHMARK(BM_RecordsFromParsedJson)->Unit(benchmark::kMicrosecond);

void BM_Totals(benchmark::State& state) {
  const AppContext context = AppContext::fromJson(Json::parse(contextText()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(context.order()->getTotalPrice());
    benchmark::DoNotOptimize(amountDue(context));
  }
}
BENCHMARK(BM_Totals)->Unit(benchmark::kMicrosecond);

void BM_EncodeContext(benchmark::State& state) {
  const AppContext context = AppContext::fromJson(Json::parse(contextText()));
  for (auto _ : state) benchmark::DoNotOptimize(context.toJson().dump());
}
BENCHMARK(BM_EncodeContext)->Unit(benchmark::kMicrosecond);

}  // namespace
