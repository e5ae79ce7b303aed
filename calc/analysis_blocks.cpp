// The blocks of the panel analysis, in the dialog's order.
#include <algorithm>

#include "calc/analysis.h"
#include "calc/roster.h"

// Each block names only what it sets; every other field keeps its default.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace qm::analysis {

namespace {

using C = CharacterId;

std::vector<AnalysisBlock> makeBlocks() {
  std::vector<AnalysisBlock> b;
  AnalysisBlock notice{.width = 300, .height = 300, .notice = true};
  for (const CharacterParts& p : allCharacterParts()) {
    b.insert(b.end(), p.analysis.begin(), p.analysis.end());
    if (p.analysis.empty()) notice.characters.push_back(p.id);
  }
  b.push_back(std::move(notice));
  return b;
}

}  // namespace

std::span<const AnalysisBlock> analysisBlocks() {
  static const std::vector<AnalysisBlock> blocks = makeBlocks();
  return blocks;
}

}  // namespace qm::analysis
