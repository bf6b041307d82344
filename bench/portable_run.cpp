// A whole "Berechnen" computed with the portable extended type. This file and the core beneath it
// are compiled with `korvalin` defined as `korvalin_portable` (see CMakeLists.txt), so this run
// and the one on the x87 type link into the same benchmark binary.
#include <benchmark/benchmark.h>

#include "core/network_calc.h"

namespace bench {

void PortableCalculationRun(benchmark::State& state)
{
    korvalin::TextFieldSet fields({"40", "60", "20", "", "", "", "10", "20", ""});
    for (auto _ : state) {
        korvalin::CalculationRun(fields, korvalin::Direction::DeltaToStar, true, '.');
        benchmark::DoNotOptimize(fields);
    }
}

}  // namespace bench
