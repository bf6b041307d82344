// Reading, writing and a whole "Berechnen" next to the C library doing the same job.
//   build/bench/core_bench --benchmark_min_time=0.5
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/network_calc.h"
#include "core/number_text.h"

namespace {

const std::array<std::string, 6> kTexts = {"40", "60", "20", "12.5", "3333.3333333333", "1e3"};
const std::array<double, 6> kValues = {20.0, 10.0, 20.0 / 3, 30.714285714285715, 1e10 / 3, -0.125};

void BM_ParseNumber(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvalin::ParseNumber(kTexts[i++ % kTexts.size()], '.'));
    }
}
BENCHMARK(BM_ParseNumber);

void BM_Baseline_strtod(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = kTexts[i++ % kTexts.size()];
        char* end = nullptr;
        benchmark::DoNotOptimize(std::strtod(text.c_str(), &end));
        benchmark::DoNotOptimize(end);
    }
}
BENCHMARK(BM_Baseline_strtod);

void BM_FormatResult(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(korvalin::FormatResult(kValues[i++ % kValues.size()]));
    }
}
BENCHMARK(BM_FormatResult);

void BM_Baseline_snprintf(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.10f", kValues[i++ % kValues.size()]);
        benchmark::DoNotOptimize(std::string(buffer));
    }
}
BENCHMARK(BM_Baseline_snprintf);

void BM_CalculationRun(benchmark::State& state)
{
    korvalin::TextFieldSet fields({"40", "60", "20", "", "", "", "10", "20", ""});
    for (auto _ : state) {
        korvalin::CalculationRun(fields, korvalin::Direction::DeltaToStar, true, '.');
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_CalculationRun);

// The same run done with strtod, double arithmetic and snprintf.
void BM_Baseline_Run(benchmark::State& state)
{
    std::array<std::string, korvalin::kFieldCount> texts = {"40", "60", "20", "", "", "", "10", "20", ""};
    const auto read = [&](std::size_t index) { return std::strtod(texts[index].c_str(), nullptr); };
    const auto write = [&](std::size_t index, double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.10f", value);
        texts[index] = buffer;
    };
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
BENCHMARK(BM_Baseline_Run);

}  // namespace

BENCHMARK_MAIN();
