// A whole "Berechnen" and the reading of long texts computed with the portable extended type. This
// file and the core beneath it are compiled with `korvalin` defined as `korvalin_portable`
// (korvalin_add_core in core/CMakeLists.txt), so these runs and the ones on the x87 type link into the same benchmark binary.
#include <benchmark/benchmark.h>

#include "bench/core_runs.h"

namespace bench {

void PortableCalculationRun(benchmark::State& state)
{
    korvalin::bench_runs::CalculationRunWithTotal(state);
}

void PortableParseNumberLongText(benchmark::State& state)
{
    korvalin::bench_runs::ParseLongText(state);
}

}  // namespace bench
