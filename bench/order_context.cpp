// Decoding, encoding and totals of a realistic 100-line order context, beside nlohmann's plain
// parses of the same text.
#include "app/models/app_context.h"
#include "support/json/json_document.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

namespace {

using namespace gs;

// The static is filled on the first call, so the file is read once and every benchmark works on
// the same bytes; the reference stays valid until the program ends.
const QByteArray& contextText() {
  static const QByteArray text = [] {
    std::ifstream file(GS_FIXTURES_DIR "/contexts/order_100_lines.json");
    std::stringstream content;
    content << file.rdbuf();
    // A file that cannot be opened yields no characters, so this one test covers both a missing
    // and an empty file.
    if (content.str().empty()) throw std::runtime_error("order_100_lines.json not found");
    return QByteArray::fromStdString(content.str());
  }();
  return text;
}

AppContext decode() { return AppContext::fromJson(parseJsonDocument(contextText())); }

// The order is dereferenced unchecked, so the context passed in must hold one.
Decimal amountDue(const AppContext& context) {
  return context.order()->getAmountDue(context.roundingRule());
}

void BM_ParseJsonOnly(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Json::parse(contextText().begin(), contextText().end()));
  // Total bytes over all iterations, from which the library derives a rate: 1000 passes over a
  // 40,000-byte text count as 40,000,000 bytes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(contextText().size()));
}
BENCHMARK(BM_ParseJsonOnly)->Unit(benchmark::kMicrosecond);

// The same text into nlohmann's unordered document, which the ordered document should match.
void BM_ParseUnorderedJsonOnly(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(nlohmann::json::parse(contextText().begin(), contextText().end()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(contextText().size()));
}
BENCHMARK(BM_ParseUnorderedJsonOnly)->Unit(benchmark::kMicrosecond);

// The parse every decode runs.
void BM_ParseDocument(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parseJsonDocument(contextText()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(contextText().size()));
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMicrosecond);

// Each pass parses the text and builds the records from it, so its time beyond BM_ParseDocument is
// roughly the cost of the records.
void BM_DecodeContext(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(decode());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(contextText().size()));
}
BENCHMARK(BM_DecodeContext)->Unit(benchmark::kMicrosecond);

// Decoding inside the loop gives the totals a fresh order on each pass, whereas BM_Totals asks the
// same order again and again.
void BM_DecodeContextAndTotals(benchmark::State& state) {
  for (auto _ : state) {
    const AppContext context = decode();
    benchmark::DoNotOptimize(context.order()->getTotalPrice());
    benchmark::DoNotOptimize(amountDue(context));
  }
}
BENCHMARK(BM_DecodeContextAndTotals)->Unit(benchmark::kMicrosecond);

// Parsing happens once, before the loop, which leaves only the building of records in the timing;
// the const document gives each pass the same input.
void BM_RecordsFromParsedJson(benchmark::State& state) {
  const Json json = parseJsonDocument(contextText());
  for (auto _ : state) benchmark::DoNotOptimize(AppContext::fromJson(json));
}
BENCHMARK(BM_RecordsFromParsedJson)->Unit(benchmark::kMicrosecond);

void BM_Totals(benchmark::State& state) {
  const AppContext context = decode();
  for (auto _ : state) {
    benchmark::DoNotOptimize(context.order()->getTotalPrice());
    benchmark::DoNotOptimize(amountDue(context));
  }
}
BENCHMARK(BM_Totals)->Unit(benchmark::kMicrosecond);

// Times both steps of encoding, building the JSON tree and writing it as compact text; the decode
// stays outside the loop.
void BM_EncodeContext(benchmark::State& state) {
  const AppContext context = decode();
  for (auto _ : state) benchmark::DoNotOptimize(context.toJson().dump());
}
BENCHMARK(BM_EncodeContext)->Unit(benchmark::kMicrosecond);

}  // namespace
