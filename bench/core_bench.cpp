// Reading, writing and a whole "Berechnen", each next to the strongest standard peers doing the
// same job: strtod, std::from_chars and fast_float for reading, snprintf and std::to_chars for
// writing, and the run itself once on the x87 type and once on the portable extended type.
//   build/bench/core_bench --benchmark_min_time=0.5 --benchmark_repetitions=5
//                          --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fast_float/fast_float.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/network_calc.h"
#include "core/number_text.h"
#include "bench/core_runs.h"

namespace bench {
// These live in bench, not in korvalin, because portable_run.cpp is compiled with korvalin defined
// as korvalin_portable: a name inside korvalin would be a different one there and would not link.
void PortableCalculationRun(benchmark::State& state);       // portable_run.cpp
void PortableParseNumberLongText(benchmark::State& state);  // portable_run.cpp
}

namespace {

// What users type, and the ten-decimal texts the program writes.
const std::vector<std::string> kTypedTexts = {"40", "60", "20", "12.5", "3333.3333333333", "1e3"};
const std::vector<std::string> kTenDecimalTexts = {"6.6666666667",  "20.0000000000",   "10.0000000000",
                                                   "30.7142857143", "3333.3333333333", "0.1250000000"};
const std::array<double, 6> kValues = {20.0, 10.0, 20.0 / 3, 30.714285714285715, 1e10 / 3, -0.125};

// Returns a reference to one of the two lists, so no text is copied. Argument 0 picks the typed
// texts, any other value the ten-decimal ones; SetTextsLabel has to make the same choice.
const std::vector<std::string>& Texts(const benchmark::State& state)
{
    return state.range(0) == 0 ? kTypedTexts : kTenDecimalTexts;
}

void SetTextsLabel(benchmark::State& state)
{
    state.SetLabel(state.range(0) == 0 ? "typed" : "ten decimals");
}

// Walks the texts in a cycle, so the reported time is an average over the six: i = 7 reads index
// 1, "60". The peers below pay for the same modulo in their loops, which keeps the comparison
// even.
void BM_ParseNumber(benchmark::State& state)
{
    const auto& texts = Texts(state);
    std::size_t i = 0;
    for (auto _ : state) {
        // Nothing catches a NumberError here, unlike in ParseLongText, so each text in the lists
        // must be one that ParseNumber accepts.
        benchmark::DoNotOptimize(korvalin::ParseNumber(texts[i++ % texts.size()], '.'));
    }
    SetTextsLabel(state);
}
BENCHMARK(BM_ParseNumber)->Arg(0)->Arg(1);

void BM_Peer_fast_float(benchmark::State& state)
{
    const auto& texts = Texts(state);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % texts.size()];
        double value = 0;
        // from_chars returns where it stopped and an error code, and stores the number through its
        // last argument; both are kept alive, or the compiler could drop part of the work.
        benchmark::DoNotOptimize(fast_float::from_chars(text.data(), text.data() + text.size(), value));
        benchmark::DoNotOptimize(value);
    }
    SetTextsLabel(state);
}
BENCHMARK(BM_Peer_fast_float)->Arg(0)->Arg(1);

void BM_Peer_from_chars(benchmark::State& state)
{
    const auto& texts = Texts(state);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % texts.size()];
        double value = 0;
        benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
        benchmark::DoNotOptimize(value);
    }
    SetTextsLabel(state);
}
BENCHMARK(BM_Peer_from_chars)->Arg(0)->Arg(1);

// strtod needs the terminated c_str() and takes its decimal point from the C locale; a program
// starts in "C", where "12.5" is read to its end.
void BM_Peer_strtod(benchmark::State& state)
{
    const auto& texts = Texts(state);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ % texts.size()];
        char* end = nullptr;
        benchmark::DoNotOptimize(std::strtod(text.c_str(), &end));
        benchmark::DoNotOptimize(end);
    }
    SetTextsLabel(state);
}
BENCHMARK(BM_Peer_strtod)->Arg(0)->Arg(1);

// 100 digits still make a finite number. The two longer texts do not, so there each iteration also
// includes a throw and a catch.
BENCHMARK(korvalin::bench_runs::ParseLongText)->Name("BM_ParseNumber_LongText")->Arg(100)->Arg(10000)->Arg(1000000);
BENCHMARK(bench::PortableParseNumberLongText)->Name("BM_ParseNumber_LongText_Portable")->Arg(100)->Arg(10000)->Arg(1000000);

// From 310 such digits on a double overflows, and strtod returns HUGE_VAL instead of throwing, so
// the two longer texts cost no exception here.
void BM_Peer_strtod_LongText(benchmark::State& state)
{
    const std::string text = korvalin::bench_runs::LongDigits(state);
    for (auto _ : state) {
        char* end = nullptr;
        benchmark::DoNotOptimize(std::strtod(text.c_str(), &end));
        benchmark::DoNotOptimize(end);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Peer_strtod_LongText)->Arg(100)->Arg(10000)->Arg(1000000);

void BM_Peer_fast_float_LongText(benchmark::State& state)
{
    const std::string text = korvalin::bench_runs::LongDigits(state);
    for (auto _ : state) {
        double value = 0;
        benchmark::DoNotOptimize(fast_float::from_chars(text.data(), text.data() + text.size(), value));
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Peer_fast_float_LongText)->Arg(100)->Arg(10000)->Arg(1000000);

void BM_FormatResult(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvalin::FormatResult(kValues[i++ % kValues.size()]));
    }
}
BENCHMARK(BM_FormatResult);

// The same without the std::string, into a fixed buffer like std::to_chars.
void BM_FormatResultText(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvalin::FormatResultText(kValues[i++ % kValues.size()]));
    }
}
BENCHMARK(BM_FormatResultText);

void BM_Peer_to_chars_fixed10(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        // 64 bytes are ample: the longest result, for 1e10 / 3, has ten digits, a point and ten
        // decimals, 21 characters.
        std::array<char, 64> buffer{};
        benchmark::DoNotOptimize(std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                               kValues[i++ % kValues.size()], std::chars_format::fixed, 10));
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_Peer_to_chars_fixed10);

void BM_Peer_snprintf(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        std::array<char, 64> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%.10f", kValues[i++ % kValues.size()]);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_Peer_snprintf);

// Both registrations run the same body from core_runs.h, compiled against two cores, so their
// times can be compared directly.
BENCHMARK(korvalin::bench_runs::CalculationRunWithTotal)->Name("BM_CalculationRun");
BENCHMARK(bench::PortableCalculationRun)->Name("BM_CalculationRun_Portable");

// The same run done with strtod, double arithmetic and snprintf.
void BM_Peer_Run(benchmark::State& state)
{
    // Same start as CalculationRunWithTotal; indexes 3 to 5 and 8 receive results. With 40, 60 and
    // 20 the sum is 120, giving 20, 10 and 6.667; then 16.667 and 30 combine to 10.714, and adding
    // 20 gives 30.714.
    std::array<std::string, korvalin::kFieldCount> texts = {"40", "60", "20", "", "", "", "10", "20", ""};
    const auto read = [&](std::size_t index) { return std::strtod(texts[index].c_str(), nullptr); };
    const auto write = [&](std::size_t index, double value) {
        std::array<char, 64> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%.10f", value);
        texts[index] = buffer.data();
    };
    // Only the result texts are overwritten, never the ones read, so each iteration repeats the
    // same calculation.
    for (auto _ : state) {
        const double rd1 = read(0);
        const double rd2 = read(1);
        const double rd3 = read(2);
        const double sum = rd1 + rd2 + rd3;
        const double rs1 = rd1 * rd2 / sum;
        const double rs2 = rd2 * rd3 / sum;
        const double rs3 = rd1 * rd3 / sum;
        write(3, rs1);
        write(4, rs2);
        write(5, rs3);
        const double left = rs3 + read(6);
        const double right = rs2 + read(7);
        write(8, left * right / (left + right) + rs1);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_Peer_Run);

}  // namespace

// Stays outside the unnamed namespace because the macro defines main, which must be global.
BENCHMARK_MAIN();
