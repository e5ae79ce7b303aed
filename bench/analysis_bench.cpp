// The panel analysis view models: one block's gains and texts, per family.
#include <benchmark/benchmark.h>

#include <string>

#include "calc/analysis.h"
#include "calc/engine.h"

namespace {

using namespace qm;

const char* const kCharacters[] = {"tervane", "faylinne", "zerevan", "talvessa",
                                   "velnira", "gummel",   "dovrasi", "brunov"};

// Evaluates the first block of a character into a reused view.
void BM_AnalysisBlockGains(benchmark::State& st) {
  CalcState s;
  s.character = kCharacters[st.range(0)];
  buildcalc(s);
  const analysis::AnalysisBlock& block = *analysis::blocksFor(s.character).front();
  analysis::AnalysisView view;
  for (auto _ : st) {
    analysis::evaluate(block, s, view);
    benchmark::DoNotOptimize(view);
  }
  st.SetLabel(s.character);
}
BENCHMARK(BM_AnalysisBlockGains)->DenseRange(0, std::size(kCharacters) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
