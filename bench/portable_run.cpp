// A whole "Berechnen" and the reading of long texts computed with the portable extended type. This
// file and the core beneath it are compiled with `korvalin` defined as `korvalin_portable` (see
// CMakeLists.txt), so these runs and the ones on the x87 type link into the same benchmark binary.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/errors.h"
#include "core/network_calc.h"
#include "core/number_text.h"

namespace bench {

void PortableCalculationRun(benchmark::State& state)
{
    korvalin::TextFieldSet fields({"40", "60", "20", "", "", "", "10", "20", ""});
    for (auto _ : state) {
        korvalin::CalculationRun(fields, korvalin::Direction::DeltaToStar, true, '.');
        benchmark::DoNotOptimize(fields);
    }
}

// The same texts as BM_ParseNumber_LongText: "1111...", infinite after about 4900 digits.
void PortableParseNumberLongText(benchmark::State& state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), '1');
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(korvalin::ParseNumber(text, '.'));
        } catch (const korvalin::NumberError& error) {
            benchmark::DoNotOptimize(&error);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace bench
