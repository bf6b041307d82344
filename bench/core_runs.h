#pragma once
// Benchmark bodies measured on both extended types: core_bench.cpp includes this file as it is,
// portable_run.cpp with `korvalin` defined as `korvalin_portable`, so each translation unit gets
// its own copy, calling its own core.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/network_calc.h"
#include "core/number_text.h"

namespace korvalin::bench_runs {

// Delta to star with the total: three texts read, six values computed, four texts written.
inline void CalculationRunWithTotal(benchmark::State& state)
{
    TextFieldSet fields({"40", "60", "20", "", "", "", "10", "20", ""});
    for (auto _ : state) {
        CalculationRun(fields, Direction::DeltaToStar, true, '.');
        benchmark::DoNotOptimize(fields);
    }
}

// Long texts, cost per character: "1111...": the mantissa becomes infinite after about 4900
// digits, so the text is no number, which the whole text must still be scanned to decide.
inline std::string LongDigits(const benchmark::State& state)
{
    return std::string(static_cast<std::size_t>(state.range(0)), '1');
}

inline void ParseLongText(benchmark::State& state)
{
    const std::string text = LongDigits(state);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(ParseNumber(text, '.'));
        } catch (const NumberError& error) {
            benchmark::DoNotOptimize(&error);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace korvalin::bench_runs
