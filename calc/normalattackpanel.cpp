// The "Normal ATK DMG Panel": one block per character in page order, the
// custom character last, then the weapon-passive hit lines.
#include "calc/damagepanels.h"
#include "calc/ids.h"
#include "calc/weaponpassives.h"

namespace qm {

namespace {

using S = CalcState;
constexpr AttackType normal = AttackType::normal, charged = AttackType::charged,
                     plunge = AttackType::plunge, other = AttackType::other;
constexpr Element phys = Element::physical, pyro = Element::pyro, hydro = Element::hydro,
                  electro = Element::electro, cryo = Element::cryo, anemo = Element::anemo,
                  geo = Element::geo, dendro = Element::dendro;

// A fixed text after the key, one ratio -> allatk term of a constant.
LineDesc fixedLine(std::string_view key, std::string_view suffix, double ratio, TermType type, Element e,
                   AttackType t) {
  return damageLine(fixedTitle(key, suffix), {{ratio, type}}, e, t);
}

LineDesc charged2(ElementRule e) {
  return hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, e, charged, NumForm::two);
}
LineDesc aimShot(ElementRule e = phys) { return hitLine("Aim Shoot Damage", &S::ratioAimShootDMG, e, normal); }

// ---- Computed amounts ----------------------------------------------------------------

// gummel's slashes add 35 % of DEF with the fourth talent.
double gummelDefShare(const S& s) { return s.gummeltalent4On ? 35.0 : 0.0; }
double gummelCritDamage(const S& s) { return s.gummelc6On ? 70.0 : 0.0; }

// dovrasi's burst adds a share of max HP to the charged attack (L) and the
// first three hits (N), raised by 15 % of the healing bonus.
double dovrasiChargedHPShare(const S& s) {
  return s.dovrasiqOn ? s.dovrasiLisvandreChargedAttackDMGBonus + 0.15 * s.HBpercent : 0.0;
}
double dovrasiNormalHPShare(const S& s) {
  return s.dovrasiqOn ? s.dovrasiLisvandreNormalAttackDMGBonus + 0.15 * s.HBpercent : 0.0;
}

// vorhun's hits add 150 % of EM during the burst with the fourth talent.
double vorhunEMShare(const S& s) { return s.vorhunqOn && s.vorhuntalent4On ? 150.0 : 0.0; }

double tamselCritRate(const S& s) { return s.tamselc1On ? 15.0 : 0.0; }
double siravenSpecialSkevarro(const S& s) { return 1.56 * s.siravenSkevarroDMG; }
bool zerevanHasCaldimir(const S& s) { return s.zerevanCaldimircount >= 1; }

// adrissa's passive heals 15 % of ATK.
double adrissaHealing(const S& s) {
  return s.finalATK * 0.15 * (1 + s.HBpercent / 100 + s.healingreceivedpercent / 100);
}

// ---- Blocks ----------------------------------------------------------------------------

BlockDesc tervane() {
  const std::vector<TermDesc> arrow{{&S::tervaneGlissaraArrowDMG, TermType::allatk}};
  const std::vector<TermDesc> bloom{{&S::tervaneGlissaraArrowBloomDMG, TermType::allatk}};
  return BlockDesc(
      "tervane",
      {TileDesc({hitLine("Charged Aim Shoot Damage", &S::tervaneChargedAimShootDMG, cryo, charged)
                     .amplify(Amplifier::melt, {}, 0)},
                lines(hitRows({{1, 1, 1, 1, 1, 1}, {}, phys}), aimShot(), plungeRows(phys))),
       TileDesc({hitLine("Glissara Arrow", &S::tervaneGlissaraArrowDMG, cryo, charged).amplify(Amplifier::melt)}),
       TileDesc({hitLine("Glissara Bloom", &S::tervaneGlissaraArrowBloomDMG, cryo, charged)
                     .withBonus({&S::quintarelDMGpercent})
                     .amplify(Amplifier::melt)}),
       TileDesc({loopLine(fixedTitle("Glissara Arrow All", ":"),
                          {HitDesc{arrow, {}, false, 1.0}, HitDesc{bloom, {&S::quintarelDMGpercent}, false, 1.0}},
                          cryo, charged)
                     .amplify(Amplifier::melt)})});
}

BlockDesc callisra() {
  return BlockDesc("callisra",
                   {TileDesc({hitLine("Charged Aim Shoot Damage", &S::callisraChargedAimShootDMG, pyro, charged)},
                             lines(hitRows({{2, 1, 1, 2, 1}, {}, phys}), aimShot(), plungeRows(phys))),
                    GapDesc(10),
                    hitLine("Loskavar", &S::callisraLoskavarDMG, pyro, charged).closing("% ×3)").gap(0)});
}

BlockDesc sivette() {
  const ElementRule E{cryo, &S::sivetteInfusionOn, phys};
  return BlockDesc("sivette", {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, E, charged)
                                             .closing("% ×3)")},
                                        lines(hitRows({{1, 1, 3, 1, 1}, {}, E}), plungeRows(E)))});
}

BlockDesc talvessa() {
  const HitString h{{1, 1, 1, 2, 1}, {}, phys};
  return BlockDesc("talvessa", {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys)))});
}

BlockDesc velnira() {
  const ElementRule E{pyro, &S::velniraeOn, phys};
  return BlockDesc("velnira",
                   {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, E, charged)
                                  .amplify(AmpDesc(Amplifier::vaporize, &S::velniraeOn).on(pyro))
                                  .amplify(AmpDesc(Amplifier::melt, &S::velniraeOn).on(pyro))},
                             lines(hitRows({{1, 1, 2, 2, 2, 2}, {}, E}), plungeRows(E)))});
}

BlockDesc gummel() {
  const ElementRule E{geo, &S::gummelqOn, phys};
  auto slash = [&](std::string_view key, double S::*ratio) {
    return damageLine(ratioTitle(key, ratio), {{ratio, TermType::allatk}, {gummelDefShare, TermType::alldef}}, E,
                      charged)
        .critDamage(gummelCritDamage);
  };
  return BlockDesc("gummel", {TileDesc({slash("Dorrak Skarnelt Combo Slash", &S::gummelDorrakSkarneltComboSlashDMG),
                                        slash("Dorrak Skarnelt Final Slash", &S::gummelDorrakSkarneltFinalSlashDMG)},
                                       lines(slash("Davrellin Slash", &S::gummelDavrellinSlashDMG),
                                             hitRows({{1, 1, 2, 2}, {}, E}), plungeRows(E)))});
}

BlockDesc brenwyn() {
  const HitString h{{1, 1, 2, 1, 2}, {}, phys};
  return BlockDesc(
      "brenwyn",
      {TileDesc({hitCombo(h)},
                lines(hitRows(h),
                      hitLine("Charged Attack Spinning Damage", &S::ratioChargedAttackCyclicDMG, phys, charged),
                      hitLine("Charged Attack Final Damage", &S::ratioChargedAttackFinalDMG, phys, charged),
                      plungeRows(phys)))});
}

BlockDesc pellarn() {
  const ElementRule E{anemo, &S::pellarnqOn, phys};
  return BlockDesc("pellarn", {TileDesc({hitLine("High Plunge Damage", &S::ratioHPlungeDMG, E, plunge)},
                                        lines(hitRows({{1, 1, 2, 2, 2, 2}, {}, E}), charged2(E),
                                              hitLine("Plunge Damage", &S::ratioPlungeDMG, E, plunge),
                                              hitLine("Low Plunge Damage", &S::ratioLPlungeDMG, E, plunge)))});
}

BlockDesc morvath() {
  // Every hit adds a share of max HP, not shown in the titles.
  const std::vector<TermDesc> hp{{&S::morvathHPratio, TermType::allHP}};
  const HitString h{{1, 1, 1, 1, 4, 1}, hp, phys};
  return BlockDesc(
      "morvath",
      {TileDesc({hitCombo(h)},
                lines(hitRows(h),
                      hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, phys, charged).withTerm(hp[0]),
                      plungeRows(phys, hp)))});
}

BlockDesc quessa() {
  return BlockDesc("quessa",
                   {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, electro, charged)},
                             lines(hitRows({{1, 1, 1}, {}, electro}), plungeRows(electro)))});
}

BlockDesc marrek() {
  const HitString h{{1, 1, 1, 2, 1}, {}, phys};
  std::vector<LineDesc> plunges = plungeRows(phys);
  plunges[0].prefix("Physical");
  return BlockDesc("marrek", {TileDesc({hitCombo(h, true)}, lines(hitRows(h), charged2(phys), plunges))});
}

BlockDesc pipsa() {
  const HitString h{{1, 1, 2, 4, 1}, {}, phys};
  return BlockDesc(
      "pipsa", {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys),
                                              fixedLine("Tallowin Damage", ":(75%)", 75.0, TermType::allatk, pyro, other)
                                                  .when(&S::pipsac2On)
                                                  .amplify(Amplifier::vaporize)))});
}

BlockDesc loranth() {
  const HitString h{{1, 1, 2, 1, 2}, {}, phys};
  return BlockDesc("loranth", {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys)))});
}

BlockDesc siraven() {
  auto skevarro = [](LabelDesc title, StateNum ratio) {
    return damageLine(title, {{ratio, TermType::allHP}}, hydro, charged).amplify(Amplifier::vaporize);
  };
  return BlockDesc(
      "siraven",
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

BlockDesc brunov() {
  return BlockDesc(
      "brunov",
      {TileDesc({hitLine("Charged Aim Shoot Damage", &S::brunovChargedAimShootDMG, hydro, charged)},
                lines(hitRows({{1, 1, 1, 1, 1, 1}, {}, phys}), aimShot(), plungeRows(phys),
                      hitLine("Marrosk Flash Damage", &S::brunovMarroskFlashDMG, hydro, normal).closing("% × 3)"),
                      hitLine("Marrosk Burst Damage", &S::brunovMarroskBurstDMG, hydro, normal))),
       GapDesc(10)});
}

BlockDesc dovrasi() {
  const std::vector<TermDesc> n{{dovrasiNormalHPShare, TermType::allHP}};
  return BlockDesc(
      "dovrasi",
      {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, hydro, charged)
                     .withTerm({dovrasiChargedHPShare, TermType::allHP})},
                lines(hitRows({{1, 1, 1}, n, hydro}), plungeRows(hydro),
                      fixedLine("Swimming Fish Damage", ":(30%HP)", 30.0, TermType::allHP, hydro, other)
                          .when(&S::dovrasic1On)
                          .gap(0)))});
}

BlockDesc tamsel() {
  auto dendroShot = [](LineDesc l) { return l.critRate(tamselCritRate); };
  return BlockDesc(
      "tamsel",
      {TileDesc({dendroShot(hitLine("Charged Aim Shoot Damage", &S::tamselChargedAimShootDMG, dendro, charged))},
                lines(hitRows({{1, 1, 2, 1}, {}, phys}), aimShot(), plungeRows(phys))),
       GapDesc(10), dendroShot(hitLine("Tannavel DMG", &S::tamselTannavelDMG, dendro, charged)),
       dendroShot(hitLine("Ambrisol Arrow DMG", &S::tamselAmbrisolArrowDMG, dendro, charged).closing("%) ×4")),
       dendroShot(fixedLine("Ambrisol Arrow DMG", ":(150%)", 150.0, TermType::allatk, dendro, charged))
           .when(&S::tamselc6On)
           .gap(0)});
}

BlockDesc sennali() {
  std::vector<LineDesc> plunges = plungeRows(phys);
  plunges[0].prefix("Physical");
  return BlockDesc("sennali",
                   {TileDesc({charged2(phys)}, lines(hitRows({{1, 1, 1}, {}, phys}), plunges)), GapDesc(10)});
}

BlockDesc vorhun() {
  // The burst swaps the string: five hits with the fourth twice, electro, the
  // reaction addition on hits 1 and the first 4 only; otherwise four physical
  // hits with the third twice and no reaction addition.
  const StateCond Q = &S::vorhunqOn;
  const ElementRule E{electro, Q, phys};
  const std::vector<TermDesc> em{{vorhunEMShare, TermType::allEM}};
  const HitString burst{{1, 1, 1, 2, 1}, em, E};
  const HitString plain{{1, 1, 2, 1}, em, E};
  const HitString plainCombo{{1, 1, 2, 1}, {}, E};
  std::vector<LineDesc> tail = plungeRows(E);
  tail[0].prefix("Physical");
  return BlockDesc(
      "vorhun",
      {TileDesc({hitCombo(burst, false, {false, true, true, false, true, true}).when(Q),
                 hitCombo(plainCombo, true).when(!Q)},
                lines(allWhen(hitRows(burst), Q), allWhen(hitRows(plain), !Q),
                      charged2(E).prefix("Physical"), tail)),
       GapDesc(10)});
}

BlockDesc faylinne() {
  return BlockDesc("faylinne",
                   {TileDesc({charged2(dendro)}, lines(hitRows({{1, 1, 1, 1}, {}, dendro}), plungeRows(dendro))),
                    GapDesc(10)});
}

BlockDesc strevia() {
  const ElementRule S_{electro, &S::streviatalent1On, phys};
  return BlockDesc("strevia",
                   {TileDesc({charged2(S_)}, lines(hitRows({{1, 1, 1, 1, 1}, {}, S_}), plungeRows(S_))), GapDesc(10)});
}

BlockDesc orzella() {
  const HitString h{{1, 1, 1, 1, 1}, {}, phys};
  return BlockDesc(
      "orzella",
      {TileDesc({hitCombo(h)},
                lines(hitRows(h), aimShot(), plungeRows(phys),
                      hitLine("Charged Aim Shoot Damage", &S::orzellaChargedAimShootDMG, electro, charged))),
       GapDesc(10),
       fixedLine("Nightwing eyes Joint attack DMG", ":(22%)", 22.0, TermType::allatk, phys, normal)
           .when(&S::orzellac1On)});
}

BlockDesc kestrin() {
  return BlockDesc("kestrin",
                   {TileDesc({charged2(anemo)}, lines(hitRows({{1, 1, 2}, {}, anemo}), plungeRows(anemo))),
                    GapDesc(10)});
}

BlockDesc zerevan() {
  const ElementRule Z{dendro, zerevanHasCaldimir, phys};
  return BlockDesc("zerevan", {TileDesc({charged2(Z).closing("% ×2)")},
                                        lines(hitRows({{1, 1, 2, 1, 1}, {}, Z}), plungeRows(Z))),
                               GapDesc(10)});
}

// karveth and tarvanne share a string: hit 3 lands twice, and the combo counts it twice.
BlockDesc spinningBlock(std::string_view character, ElementRule e) {
  const HitString h{{1, 1, 2, 1}, {}, e};
  return BlockDesc(
      character,
      {TileDesc({hitCombo(h)},
                lines(hitRows(h), hitLine("Charged Attack Spinning Damage", &S::ratioChargedAttackCyclicDMG, e, charged),
                      hitLine("Charged Attack Final Damage", &S::ratioChargedAttackFinalDMG, e, charged),
                      plungeRows(e))),
       GapDesc(10)});
}

BlockDesc adrissa() {
  const HitString h{{1, 1, 1, 1, 1}, {}, phys};
  return BlockDesc(
      "adrissa",
      {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys))),
       singleLine(numLabel("Sellivar Healing", adrissaHealing, NumForm::twoFixed, ":", "(15%ATK)"), adrissaHealing,
                  Swatch{"green", 400, true})
           .when(&S::adrissatalent1On)
           .gap(0)});
}

BlockDesc lommen() {
  return BlockDesc("lommen",
                   {TileDesc({charged2(dendro)}, lines(hitRows({{1, 1, 1, 1}, {}, dendro}), plungeRows(dendro))),
                    GapDesc(10)});
}

BlockDesc diy() {
  return BlockDesc("diy", {diyTile("Normal Attack Damage", &S::manualnormalatk, normal), GapDesc(10),
                           diyTile("Charged Attack Damage", &S::manualchargedatk, charged), GapDesc(10),
                           diyTile("Plunge Damage", &S::manualplungeatk, plunge)});
}

// ---- Weapon-passive hits ---------------------------------------------------------------

// The extra hits of the weapon passives, in their table's order.
BlockDesc weaponHitLines() {
  std::vector<ItemDesc> lines;
  for (const WeaponHit& h : weaponHits())
    lines.emplace_back(precomputedLine(h.title, h.nc, h.exp, h.c, hueSwatches("grey")).when(h.shown).gap(h.gap));
  return BlockDesc("", std::move(lines));
}

}  // namespace

const PanelDesc& normalAttackPanel() {
  static const PanelDesc panel(
      "Normal ATK DMG Panel",
      {tervane(), callisra(), sivette(), talvessa(),
       BlockDesc("", {GapDesc(10)}),  // after talvessa's place, whoever is selected
       velnira(), gummel(), brenwyn(), pellarn(), morvath(), quessa(), marrek(), pipsa(), loranth(), siraven(),
       brunov(), dovrasi(), tamsel(), sennali(), vorhun(), faylinne(), strevia(), orzella(), kestrin(), zerevan(),
       spinningBlock("karveth", phys), spinningBlock("tarvanne", ElementRule(geo, &S::tarvanneqOn, phys)),
       adrissa(), lommen(), diy(), weaponHitLines()});
  return panel;
}

}  // namespace qm
