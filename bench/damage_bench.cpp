/*
 * Times one damage line through four entry points: a single crit mode chosen by enum, a triple
 * from one call, the same mode chosen by text keys, and a what-if row. They share one set of
 * inputs, and each builds its state before the loop, so that setup stays out of the measured time.
 */
#include <benchmark/benchmark.h>

#include "calc/damage.h"
#include "calc/whatif.h"

namespace {

// A typical line of the page: two terms, one extra bonus, a reaction flat and
// a weapon flat to look up.
qm::CalcState typicalState() {
  qm::CalcState s;
  s.finalATK = 2134.7;
  s.baseATK = 942;
  s.finalEM = 187;
  s.finalCR = 68.4;
  s.finalCD = 172.3;
  s.ElectroDMGpercent = 46.6;
  s.normalatkDMGpercent = 15;
  s.allDMGpercent = 15;
  s.Electroresmult = 0.9;
  s.aggravateDMG = 1204.6;
  s.enemydefreduction = 0;
  s.weapon = "drellium";
  s.drelliumOn = true;
  return s;
}

const qm::BaseSectionItem kTerms[] = {{86.4, qm::TermType::allatk}, {20.0, qm::TermType::allEM}};
const double kBonus[] = {10.0};

void BM_calcDMG(benchmark::State& st) {
  const qm::CalcState s = typicalState();
  for (auto _ : st) {
    // This call alone passes a bonus of 5.0 in its last argument, so its gap to BM_calcDMGKeyed is
    // not purely the cost of text keys.
    double d = qm::calcDMG(s, kTerms, kBonus, qm::Element::electro, qm::AttackType::normal, qm::CritMode::exp,
                           {.alonebonusCR = 5.0});
    // Keeps the compiler from discarding the otherwise unused result.
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_calcDMG);

void BM_calcDMGAll(benchmark::State& st) {
  const qm::CalcState s = typicalState();
  for (auto _ : st) {
    qm::DamageTriple d = qm::calcDMGAll(s, kTerms, kBonus, qm::Element::electro, qm::AttackType::normal);
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_calcDMGAll);

void BM_calcDMGKeyed(benchmark::State& st) {
  const qm::CalcState s = typicalState();
  for (auto _ : st) {
    // Text arguments select the overload returning a DamageResult instead of a plain double.
    qm::DamageResult d = qm::calcDMG(s, kTerms, kBonus, "electro", "normal", "exp");
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_calcDMGKeyed);

void BM_whatIfAtkRow(benchmark::State& st) {
  const qm::CalcState s = typicalState();
  for (auto _ : st) {
    qm::AnalysisRow r = qm::buildAtkAnalysis(s, kTerms, kBonus, qm::Element::electro, qm::AttackType::normal);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_whatIfAtkRow);

}  // namespace
