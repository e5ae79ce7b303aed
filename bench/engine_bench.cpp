#include <benchmark/benchmark.h>
#include "calc/engine.h"

static void BM_buildcalc(benchmark::State& st) {
  qm::CalcState s;
  for (auto _ : st) {
    qm::buildcalc(s);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_buildcalc);
