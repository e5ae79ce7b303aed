/*
 * Turns compact descriptions of a character's attacks into the line and tile descriptors that
 * panels are built from. No damage is computed here: ratios go in as pointers to state fields, so
 * a table built once still follows the state each time its lines are evaluated. The hit rows and
 * the combo read the same counts and share one term builder, which keeps the listed hits and the
 * summed loop in step.
 */
#include "calc/damagepanels.h"

#include "calc/elementpanels.h"

namespace qm {

namespace {

// Indexed in parallel with kHitRatios and HitString::counts: entry i belongs to hit i + 1, so all
// three must keep the same order and length.
constexpr std::array<std::string_view, 6> kHitKeys = {"1-Hit Damage", "2-Hit Damage", "3-Hit Damage",
                                                      "4-Hit Damage", "5-Hit Damage", "6-Hit Damage"};
constexpr std::array<double CalcState::*, 6> kHitRatios = {&CalcState::ratio1hitDMG, &CalcState::ratio2hitDMG,
                                                           &CalcState::ratio3hitDMG, &CalcState::ratio4hitDMG,
                                                           &CalcState::ratio5hitDMG, &CalcState::ratio6hitDMG};

// "% ×2)" .. "% ×9)" for a hit that lands more than once.
constexpr std::array<std::string_view, 10> kTimesClosing = {"%)",    "%)",    "% ×2)", "% ×3)", "% ×4)",
                                                            "% ×5)", "% ×6)", "% ×7)", "% ×8)", "% ×9)"};

std::vector<TermDesc> withExtra(StateNum ratio, const std::vector<TermDesc>& extra) {
  std::vector<TermDesc> terms{{ratio, TermType::allatk}};
  terms.insert(terms.end(), extra.begin(), extra.end());
  return terms;
}

}  // namespace

std::vector<LineDesc> hitRows(const HitString& h) {
  std::vector<LineDesc> out;
  for (std::size_t i = 0; i < h.counts.size(); ++i) {
    const int n = h.counts[i];
    if (n <= 0) continue;
    // The count itself picks the closing text: 1 gives "%)", 3 gives "% ×3)". A count past the
    // table falls back to entry 0, the plain "%)".
    out.push_back(
        damageLine(ratioTitle(kHitKeys[i], kHitRatios[i]), withExtra(kHitRatios[i], h.extra), h.element,
                   AttackType::normal)
            .closing(
                kTimesClosing[static_cast<std::size_t>(n) < kTimesClosing.size() ? static_cast<std::size_t>(n) : 0]));
  }
  return out;
}

LineDesc hitCombo(const HitString& h, bool ignorereaction, std::vector<bool> perHit) {
  std::vector<HitDesc> hits;
  for (std::size_t i = 0; i < h.counts.size(); ++i)
    for (int k = 0; k < h.counts[i]; ++k) {
      // The flag is looked up by position in the flattened list, not by hit number: with counts
      // {1, 2}, perHit[1] and perHit[2] are the two landings of hit 2. Landings beyond the end of
      // perHit take ignorereaction.
      const bool flag = hits.size() < perHit.size() ? perHit[hits.size()] : ignorereaction;
      hits.push_back(HitDesc{withExtra(kHitRatios[i], h.extra), {}, flag, 1.0});
    }
  return loopLine(comboTitle(), std::move(hits), h.element, AttackType::normal);
}

std::vector<LineDesc> plungeRows(ElementRule e, const std::vector<TermDesc>& extra) {
  auto row = [&](std::string_view key, double CalcState::*ratio) {
    return damageLine(ratioTitle(key, ratio), withExtra(ratio, extra), e, AttackType::plunge);
  };
  return {row("Plunge Damage", &CalcState::ratioPlungeDMG), row("Low Plunge Damage", &CalcState::ratioLPlungeDMG),
          row("High Plunge Damage", &CalcState::ratioHPlungeDMG)};
}

TileDesc diyTile(std::string_view key, StateNum ratio, AttackType t) {
  auto row = [&](std::string_view elementKey, Element e) {
    return damageLine(ratioTitle(key, ratio), {{ratio, TermType::allatk}}, e, t).prefix(elementKey);
  };
  // The order of the amplify calls is the order in which the derived lines are listed.
  return TileDesc({row("Physical", Element::physical)},
                  {row("Cryo", Element::cryo).amplify(AmpDesc(Amplifier::melt).prefix("Cryo")),
                   row("Pyro", Element::pyro)
                       .amplify(AmpDesc(Amplifier::vaporize).prefix("Pyro"))
                       .amplify(AmpDesc(Amplifier::melt).prefix("Pyro")),
                   row("Anemo", Element::anemo), row("Electro", Element::electro), row("Geo", Element::geo),
                   row("Hydro", Element::hydro).amplify(AmpDesc(Amplifier::vaporize).prefix("Hydro")),
                   row("Dendro", Element::dendro)});
}

std::vector<LineDesc> allWhen(std::vector<LineDesc> lines, StateCond c) {
  // Replaces a condition the line already had; the two are not combined.
  for (LineDesc& l : lines) l.shown = c;
  return lines;
}

std::span<const PanelDesc* const> damagePanels() {
  // Static because the returned span points into this array.
  static const PanelDesc* const panels[] = {&normalAttackPanel(), &skillPanel(), &burstPanel(), &reactionsPanel()};
  return panels;
}

}  // namespace qm
