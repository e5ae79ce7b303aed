#pragma once
// The damage panels of the page's fourth column as data, and the small
// generators their tables share: the rows and the combo of a normal-attack
// string, and the custom character's tile over (key, ratio, attack type).
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "calc/damagelines.h"

namespace qm {

// ---- The panels ----------------------------------------------------------------------

// "Normal ATK DMG Panel": every character's normal-attack block in page order,
// the custom character last, then the weapon-passive hit lines.
const PanelDesc& normalAttackPanel();

// The damage panels in page order (tools list their lines from here).
std::span<const PanelDesc* const> damagePanels();

// ---- Generators -----------------------------------------------------------------------

// A normal-attack string: hit n (1..6) lands counts[n - 1] times per loop; 0
// means the character has no such hit. The hit rows and the combo come from
// the same counts, so a row's "×n" and the combo cannot disagree.
struct HitString {
  std::array<int, 6> counts{};
  std::vector<TermDesc> extra;  // added to every hit after its ratio -> allatk
  ElementRule element;
};

// The rows "n-Hit Damage":(ratio%) of the hits that land, in order; a hit
// that lands k > 1 times closes with "% ×k)". Each row: ratio -> allatk plus
// the extra terms, type normal.
std::vector<LineDesc> hitRows(const HitString& h);

// The combo line (tr("Normal Attack Damage")/tr("per loop"):): every hit
// listed as many times as it lands, factor 1, with `ignorereaction`; or, when
// `perHit` is given, one flag per listed hit.
LineDesc hitCombo(const HitString& h, bool ignorereaction = false, std::vector<bool> perHit = {});

// "Plunge Damage", "Low Plunge Damage", "High Plunge Damage" of the shared
// plunge ratios, each ratio -> allatk plus `extra`, type plunge.
std::vector<LineDesc> plungeRows(ElementRule e, const std::vector<TermDesc>& extra = {});

// The custom character's tile for the key K, the ratio R and the type t: the
// title "Physical" + K + R, then cryo (and its melt), pyro (vaporize, melt),
// anemo, electro, geo, hydro (vaporize) and dendro, each the single term
// R -> allatk. The skill and burst panels use it with their own K, R and t.
TileDesc diyTile(std::string_view key, StateNum ratio, AttackType t);

// Lines joined in order: each argument is a line or a list of lines.
inline void appendLines(std::vector<LineDesc>& out, LineDesc l) { out.push_back(std::move(l)); }
inline void appendLines(std::vector<LineDesc>& out, std::vector<LineDesc> ls) {
  for (LineDesc& l : ls) out.push_back(std::move(l));
}
template <class... Parts>
std::vector<LineDesc> lines(Parts&&... parts) {
  std::vector<LineDesc> out;
  (appendLines(out, std::forward<Parts>(parts)), ...);
  return out;
}

// The same condition set on every line of a list.
std::vector<LineDesc> allWhen(std::vector<LineDesc> lines, StateCond c);

}  // namespace qm
