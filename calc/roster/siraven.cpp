#include "calc/roster/parts.h"

#include "calc/roster/siraven.h"

namespace qm {

namespace {
namespace handlers {

using opt::Report;

// The talent-4 bonus grows with the seconds typed in.
void onSiravenSecondsChanged(CalcState& s, const Report& r) {
  s.siraventalent4second = r.value;
  s.siraventalent4DMGpercent = 1 + 3.5 * s.siraventalent4second;
}

}  // namespace handlers
}  // namespace

namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = siraventalents;
  sharedHits<siraventalents>(s, l.na);
  s.siravenChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.siravenSkevarroDMG = at(row(t, "Skevarro DMG"), l.na);
  s.siravenThrenvaleDMG = at(row(t, "Threnvale DMG"), l.e);
  s.siravenCassiveldtDMG = at(row(t, "Cassiveldt DMG"), l.q);
  s.siravenMarquelleDMG = at(row(t, "Marquelle DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

double siravenSpecialSkevarro(const S& s) { return 1.56 * s.siravenSkevarroDMG; }

BlockDesc siraven() {
  auto skevarro = [](LabelDesc title, StateNum ratio) {
    return damageLine(title, {{ratio, TermType::allHP}}, hydro, charged).amplify(Amplifier::vaporize);
  };
  return BlockDesc("siraven",
                   {TileDesc({skevarro(ratioTitle("Skevarro Damage", &S::siravenSkevarroDMG), &S::siravenSkevarroDMG)},
                             lines(hitRows({{1, 1, 1, 1}, {}, phys}), aimShot(), plungeRows(phys),
                                   hitLine("Charged Aim Shoot Damage", &S::siravenChargedAimShootDMG, hydro, charged)
                                       .amplify(Amplifier::vaporize))),
                    GapDesc(10),
                    TileDesc({skevarro(numLabel("Special Skevarro Damage", &S::siravenSkevarroDMG, NumForm::plain, ":(",
                                                "% * 156%)"),
                                       siravenSpecialSkevarro)})
                        .when(&S::siravenc6On)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("siraven",
                 std::vector<ItemDesc>{TileDesc(
                     {line("Threnvale Damage", &S::siravenThrenvaleDMG, hydro, skill, hp).amplify(vaporize)})});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "siraven",
      std::vector<ItemDesc>{
          TileDesc({line("Cassiveldt Damage", &S::siravenCassiveldtDMG, hydro, burst, hp).amplify(vaporize)}),
          GapDesc(10),
          TileDesc({damageLine(ratio("Marquelle Damage", &S::siravenMarquelleDMG, "% × 3)"),
                               {{&S::siravenMarquelleDMG, hp}}, hydro, burst)
                        .amplify(vaporize)}),
          GapDesc(10),
          TileDesc({damageLine(fixedTitle("Addtional Marquelle Damage", ":(14%)"), {{14.0, hp}}, hydro, burst)
                        .when(&S::siravenc2On)
                        .amplify(vaporize)})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::siraven,
      {one(displayChip({K("Vespillon:When the party has 1/2/3/4 Elemental Types, Siraven's Max HP + "),
                        N([](const S&) { return siravenVespillonHpPercentAt(1); }), L("%/"),
                        N([](const S&) { return siravenVespillonHpPercentAt(2); }), L("%/"),
                        N([](const S&) { return siravenVespillonHpPercentAt(3); }), L("%/"),
                        N([](const S&) { return siravenVespillonHpPercentAt(4); }), L("%")})),
       gap, one(dropdown({K("Party Elemental Types")}, &S::siraventalent1num, numberItems(1, 4)).sized(50)), gap,
       one(toggleChip({K("Tovarisse:As Marquelle is in play + 1% DMG at first, +3.5% DMG every second, up to 50% DMG")},
                      &S::siraventalent4On)),
       gap,
       one(slider({K("DMG Bonus"), L(": "), N(&S::siraventalent4DMGpercent), L("%")}, &S::siraventalent4second,
                  {0, 14, 14})
               .labelValue(&S::siraventalent4DMGpercent)
               .onTap(handlers::onSiravenSecondsChanged)),
       gap}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::siraven,
      {one(toggleChip({K("Constellation2: Marquelle fire an additional water arrow with 14% Max HP DMG")},
                      &S::siravenc2On)),
       gap,
       one(toggleChip({K("Constellation4: Every enemy marked by Threnvale + "), N(&siravenC4HpStep), K("% HP. up to "),
                       N(&siravenC4MaxHpPercent), L("%")},
                      &S::siravenc4On)),
       gap, one(dropdown({K("Constellation4 Stack")}, &S::siravenc4stack, numberItems(1, 4)).sized(50)), gap,
       one(toggleChip({K("Constellation6: Mastermind state make Siraven's Normal Attacks be special Skevarro with 156% "
                         "normal Skevarro DMG")},
                      &S::siravenc6On))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  b.push_back({"siraven",
               true,
               {reaction(damageLine(ratioTitle("Threnvale Damage", &S::siravenThrenvaleDMG),
                                    {{&S::siravenThrenvaleDMG, kHP}}, Element::hydro, AttackType::skill),
                         Amplifier::vaporize, ratioTitle("Threnvale Damage", &S::siravenThrenvaleDMG)),
                plain(damageLine(numLabel("Marquelle Damage", &S::siravenMarquelleDMG, NumForm::plain, ":(", "% × 3)"),
                                 {{&S::siravenMarquelleDMG, kHP}}, Element::hydro, AttackType::burst))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  b.push_back({.characters = {C::siraven},
               .target = key("Marquelle Damage"),
               .attack = {.base = {kHpOnly}, .element = Element::hydro, .type = AttackType::burst},
               .rows = {kHp, kCritRate, kCritDamage, kDamageBonus, kRes, kEr}});
  return b;
}

}  // namespace analysisparts

}  // namespace

QM_CHARACTER_PARTS(siraven) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::siraven(), 13});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 14);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 11);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 14);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 11);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
