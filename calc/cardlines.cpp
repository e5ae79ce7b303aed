#include "calc/cardlines.h"

#include <algorithm>
#include <cmath>

#include "calc/format.h"

namespace qm {

namespace {

using S = CalcState;
constexpr TermType kAtk = TermType::allatk;
constexpr TermType kDef = TermType::alldef;
constexpr TermType kHP = TermType::allHP;
constexpr TermType kEM = TermType::allEM;

CardLineDesc plain(LineDesc l) { return CardLineDesc{std::move(l)}; }

// The reaction version of `base`, titled head + reaction.
CardLineDesc reaction(const LineDesc& base, Amplifier a, LabelDesc head) {
  CardLineDesc d{amplified(base, AmpDesc(a))};
  d.amp = CardAmp{a, head};
  return d;
}

HitDesc hit(StateNum ratio, bool ignorereaction = false) {
  return HitDesc{{{ratio, kAtk}}, {}, ignorereaction, 1.0};
}

Label bloomLabel(const S& s) {
  return {{"Bellanth Cores Bloom", true},
          {":(" + fmt::oneDecimal(4 * s.bellanthcorebonus) + "%) ", false},
          {"DMG", true},
          {":" + fmt::oneDecimal(s.bellanthcoreDMG), false}};
}

double lommenHealing(const S& s) {
  return (s.lommenPerridaneHealing * s.finalHP / 100 + s.lommenPerridaneHealingFix) *
         (1 + s.HBpercent / 100 + s.healingreceivedpercent / 100);
}

// Two shares of two stats: tr(key) + ":(" + a + "%ATK + " + b + closing.
template <double S::*A, double S::*B>
Label twoShareLabel(std::string_view key, std::string_view closing, const S& s) {
  return {{std::string(key), true},
          {":(" + fmt::asIs(s.*A) + "%ATK + " + fmt::asIs(s.*B) + std::string(closing), false}};
}

LineDesc callisraLoop() {
  const StateNum r[] = {
      [](const S& s) { return s.ratio1hitDMG * s.callisraDorriselBonus / 100; },
      [](const S& s) { return s.ratio2hitDMG * s.callisraDorriselBonus / 100; },
      [](const S& s) { return s.ratio3hitDMG * s.callisraDorriselBonus / 100; },
      [](const S& s) { return s.ratio4hitDMG * s.callisraDorriselBonus / 100; },
      [](const S& s) { return s.ratio5hitDMG * s.callisraDorriselBonus / 100; },
  };
  return loopLine(customLabel([](const S&) {
                    return Label{{"Dorrisel", true}, {"/", false}, {"per loop", true}, {":", false}};
                  }),
                  {hit(r[0]), hit(r[0]), hit(r[1]), hit(r[2]), hit(r[3]), hit(r[3]), hit(r[4])},
                  Element::pyro, AttackType::normal);
}

// The vaporize loop of callisra: only hits 1, 3 and 5 (groups 1, 4 and 7)
// vaporize, which the label's "147Type" names.
LineDesc callisraVaporize(LineDesc base) {
  base.title = customLabel([](const S&) {
    return Label{{"Dorrisel", true}, {"/", false}, {"per loop", true}, {"Vaporize", true}, {":147Type", false}};
  });
  for (std::size_t i : {0u, 3u, 6u})
    base.hits[i].factor = [](const S& s) { return 1.5 * s.vaporizebonus / 100; };
  return base;
}

std::vector<CardBlockDesc> makeBlocks() {
  std::vector<CardBlockDesc> b;
  const ElementRule cryoIfInfused{Element::cryo, &S::sivetteInfusionOn, Element::physical};

  // ---- The first sixteen ----
  {
    LineDesc all = loopLine(keyLabel("Glissara Arrow All", ":"),
                            {hit(&S::tervaneGlissaraArrowDMG),
                             HitDesc{{{&S::tervaneGlissaraArrowBloomDMG, kAtk}}, {&S::quintarelDMGpercent}, false, 1.0}},
                            Element::cryo, AttackType::charged);
    b.push_back({"tervane", true, {plain(all), reaction(all, Amplifier::melt, keyLabel("Glissara Arrow All"))}});
  }
  {
    LineDesc loop = callisraLoop();
    b.push_back({"callisra", true, {plain(loop), plain(callisraVaporize(loop))}});
  }
  b.push_back({"sivette", true,
               {plain(hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, cryoIfInfused, AttackType::charged)
                          .closing("% ×3)")),
                plain(hitLine("Drevanni(Cutting)", &S::sivetteOrbenelArtDrevanniCuttingDMG, Element::cryo,
                              AttackType::burst))}});
  b.push_back({"talvessa", true,
               {plain(damageLine(customLabel([](const S& s) {
                                   return Label{{"Sorreval", true},
                                                {":(" + fmt::asIs(s.talvessaHiddenArtKaldevornSorrevalDMG) + "%) + ", false},
                                                {"Resolve Bonus", true},
                                                {":(" + fmt::twoDecimals(s.talvessaResolveBonusInit * s.talvessaResolvestack) + "%)", false}};
                                 }),
                                 {{[](const S& s) {
                                     return s.talvessaHiddenArtKaldevornSorrevalDMG +
                                            s.talvessaResolveBonusInit * s.talvessaResolvestack;
                                   }, kAtk}},
                                 Element::electro, AttackType::burst)
                          .defIgnore([](const S& s) { return s.talvessac2On ? 60.0 : 0.0; }))}});
  {
    const StateNum sword = [](const S& s) {
      return s.brenwynBrannvelSwordBaseDMG + s.brenwynBrannvelSwordPerStackDMG * s.brenwynBrannvelstack;
    };
    b.push_back({"brenwyn", true,
                 {plain(damageLine(ratioTitle("Brannvel Sword", sword, NumForm::two), {{sword, kAtk}}, Element::physical,
                                   AttackType::burst)
                            .withBonus({[](const S& s) { return s.brenwync4On ? 25.0 : 0.0; }}))}});
  }
  {
    const LineDesc charged = hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, Element::pyro, AttackType::charged);
    const StateNum r = [](const S& s) { return s.lowHPOn ? s.velniraCandravalLowHPDMG : s.velniraCandravalDMG; };
    const LineDesc burst = hitLine("Candraval DMG", r, Element::pyro, AttackType::burst);
    b.push_back({"velnira", true,
                 {reaction(charged, Amplifier::vaporize,
                           numLabel("Charged Attack Damage", &S::ratioChargedAttackDMG, NumForm::plain, ":(", "%) ")),
                  reaction(burst, Amplifier::vaporize, numLabel("Candraval DMG", r, NumForm::plain, ":(", "%)"))}});
  }
  b.push_back({"gummel", true,
               {plain(damageLine(ratioTitle("Dorrak Skarnelt Combo Slash", &S::gummelDorrakSkarneltComboSlashDMG),
                                 {{&S::gummelDorrakSkarneltComboSlashDMG, kAtk},
                                  {[](const S& s) { return s.gummeltalent4On ? 35.0 : 0.0; }, kDef}},
                                 ElementRule{Element::geo, &S::gummelqOn, Element::physical}, AttackType::charged))}});
  b.push_back({"pellarn", true,
               {plain(hitLine("High Plunge Damage", &S::ratioHPlungeDMG,
                              ElementRule{Element::anemo, &S::pellarnqOn, Element::physical}, AttackType::plunge)),
                plain(hitLine("Vessanthe DMG", &S::pellarnVessantheDMG, Element::anemo, AttackType::skill, NumForm::two))}});
  b.push_back({"morvath", true,
               {plain(damageLine(ratioTitle("Vorgannis DMG", &S::morvathVorgannisDMG),
                                 {{&S::morvathVorgannisDMG, kAtk}, {&S::morvathqHPratio, kHP}}, Element::geo,
                                 AttackType::burst))}});
  b.push_back({"quessa", true,
               {plain(hitLine("Tesmorai: Kirravel DMG", &S::quessaKirravelDMG, Element::electro, AttackType::skill)
                          .defIgnore([](const S& s) { return s.quessac6On ? 60.0 : 0.0; })),
                plain(hitLine("Fuvren Thunderbolt DMG", &S::quessaFuvrenThunderboltDMG, Element::electro, AttackType::burst))}});
  b.push_back({"marrek", true,
               {plain(damageLine(ratioTitle("Moirevan 1-Hit Damage", &S::marrekMoirevan1hitDMG),
                                 {{&S::marrekMoirevan1hitDMG, kAtk},
                                  {[](const S& s) { return s.marrekTalviqueDMGBonus * s.marrekTalviquestack; }, kHP}},
                                 Element::hydro, AttackType::normal)
                          .withBonus({[](const S& s) { return s.marrekc1On ? 40.0 : 0.0; }}))}});
  b.push_back({"loranth", true,
               {plain(hitLine("Lanvesse Sword:Pellavorn rain sword Damage", &S::loranthLanvesseSwordPellavornDMG,
                              Element::hydro, AttackType::burst))}});
  b.push_back({"pipsa", true,
               {reaction(hitLine("Furnivane Damage", &S::pipsaFurnivaneDMG, Element::pyro, AttackType::burst),
                         Amplifier::vaporize, numLabel("Furnivane Damage", &S::pipsaFurnivaneDMG, NumForm::plain, ":(", "%) "))}});
  b.push_back({"siraven", true,
               {reaction(damageLine(ratioTitle("Threnvale Damage", &S::siravenThrenvaleDMG),
                                    {{&S::siravenThrenvaleDMG, kHP}}, Element::hydro, AttackType::skill),
                         Amplifier::vaporize, ratioTitle("Threnvale Damage", &S::siravenThrenvaleDMG)),
                plain(damageLine(numLabel("Marquelle Damage", &S::siravenMarquelleDMG, NumForm::plain, ":(", "% × 3)"),
                                 {{&S::siravenMarquelleDMG, kHP}}, Element::hydro, AttackType::burst))}});
  b.push_back({"brunov", true,
               {reaction(hitLine("Karvelion Melee Damage", &S::brunovKarvelionMeleeDMG, Element::hydro, AttackType::burst),
                         Amplifier::vaporize,
                         numLabel("Karvelion Melee Damage", &S::brunovKarvelionMeleeDMG, NumForm::plain, ":(", "%) "))}});
  {
    LineDesc heal = valueRowLine(numLabel("Gellinth Regeneration", &S::dovrasiGellinthHeal, NumForm::one, ":(", ")"),
                                 kCardBarLength, Swatch{"green", 200, true});
    heal.values[0] = &S::dovrasiGellinthHeal;
    b.push_back({"dovrasi", true,
                 {plain(damageLine(ratioTitle("Charged Attack Damage", &S::ratioChargedAttackDMG),
                                   {{&S::ratioChargedAttackDMG, kAtk},
                                    {[](const S& s) {
                                       return s.dovrasiqOn ? s.dovrasiLisvandreChargedAttackDMGBonus + 0.15 * s.HBpercent : 0.0;
                                     }, kHP}},
                                   Element::hydro, AttackType::charged)),
                  plain(heal)}});
  }

  // ---- The later twelve ----
  b.push_back({"tamsel", false,
               {plain(hitLine("Ambrisol Arrow DMG", &S::tamselAmbrisolArrowDMG, Element::dendro, AttackType::charged)
                          .closing("%) ×4")
                          .critRate([](const S& s) { return s.tamselc1On ? 15.0 : 0.0; }))}});
  {
    auto electroHit = [](StateNum r, bool ignore) {
      return HitDesc{{{r, kAtk}, {[](const S& s) { return s.vorhuntalent4On ? 150.0 : 0.0; }, kEM}}, {}, ignore, 1.0};
    };
    b.push_back({"vorhun", false,
                 {plain(loopLine(comboTitle(),
                                 {electroHit(&S::ratio1hitDMG, false), electroHit(&S::ratio2hitDMG, true),
                                  electroHit(&S::ratio3hitDMG, true), electroHit(&S::ratio4hitDMG, false),
                                  electroHit(&S::ratio4hitDMG, true), electroHit(&S::ratio5hitDMG, true)},
                                 Element::electro, AttackType::normal)
                            .when(&S::vorhunqOn)),
                  plain(loopLine(comboTitle(),
                                 {hit(&S::ratio1hitDMG, true), hit(&S::ratio2hitDMG, true), hit(&S::ratio3hitDMG, true),
                                  hit(&S::ratio3hitDMG, true), hit(&S::ratio4hitDMG, true)},
                                 Element::physical, AttackType::normal)
                            .when(!StateCond(&S::vorhunqOn)))}});
  }
  {
    // Bloom cores: one green bar, or three values while bloom can crit.
    LineDesc plainCore = valueRowLine(customLabel(bloomLabel), 2 * kCardBarLength, Swatch{"green", 500});
    plainCore.values[0] = &S::bellanthcoreDMG;
    plainCore.when(!StateCond(&S::faylinneconstellation2On2));
    LineDesc critCore = precomputedLine(customLabel(bloomLabel), &S::bellanthcoreDMG,
                                        [](const S& s) { return 1.2 * s.bellanthcoreDMG; },
                                        [](const S& s) { return 2 * s.bellanthcoreDMG; }, elementSwatches("dendro"));
    critCore.when(&S::faylinneconstellation2On2);
    b.push_back({"sennali", true, {plain(plainCore), plain(critCore)}});
  }
  b.push_back({"faylinne", false,
               {plain(damageLine(keyLabel("Dunsvari Purification DMG"),
                                 {{&S::faylinneDunsvariPurificationATKDMG, kAtk}, {&S::faylinneDunsvariPurificationEMDMG, kEM}},
                                 Element::dendro, AttackType::skill)
                          .withBonus({[](const S& s) {
                                        if (!s.faylinneqOn) return 0.0;
                                        if (s.faylinneqpyrocount == 1) return s.faylinneMendrasil1PyroDMGBonus;
                                        if (s.faylinneqpyrocount == 2) return s.faylinneMendrasil2PyroDMGBonus;
                                        return 0.0;
                                      },
                                      [](const S& s) {
                                        return s.finalEM <= 200 ? 0.0 : std::min((s.finalEM - 200) * 0.1, 80.0);
                                      }})
                          .critRate([](const S& s) {
                            return s.finalEM <= 200 ? 0.0 : std::min((s.finalEM - 200) * 0.03, 24.0);
                          }))}});
  {
    std::vector<HitDesc> slashes{hit(&S::streviaVendrassilFirstAttackDMG)};
    for (bool on : {true, true, false, true, true, false, true, true})
      slashes.push_back(hit(&S::streviaVendrassilConsecutiveSlashDMG, on));
    slashes.push_back(hit(&S::streviaVendrassilLastAttackDMG));
    b.push_back({"strevia", true,
                 {plain(hitLine("Orriskal Slashing DMG", &S::streviaOrriskalSlashingDMG, Element::electro, AttackType::skill)),
                  plain(loopLine(keyLabel("Vendrassil whole DMG", ":"), std::move(slashes), Element::electro,
                                 AttackType::burst))}});
  }
  b.push_back({"orzella", false,
               {plain(hitLine("Nyxet’s ATK DMG", &S::orzellaNyxetsATKDMG, Element::electro, AttackType::skill))}});
  // Both of kestrin's lines, one after the other (only one character shows,
  // so the box reads the same as comparing them around zerevan's).
  b.push_back({"kestrin", false,
               {plain(damageLine(customLabel([](const S& s) {
                                   return Label{{"Skivvar: Malverre 1-Hit DMG", true},
                                                {":(" + fmt::asIs(s.kestrinSkivvarMalverreDMG) + "%", false},
                                                {"1-Hit Damage", true},
                                                {")", false}};
                                 }),
                                 {{[](const S& s) { return s.ratio1hitDMG * s.kestrinSkivvarMalverreDMG / 100; }, kAtk}},
                                 Element::anemo, AttackType::normal)),
                plain(damageLine(numLabel("Bellamorn: Fivefold Rite DMG", &S::kestrinBellamornFivefoldRiteDMG,
                                          NumForm::plain, ":(", "% ×5)"),
                                 {{&S::kestrinBellamornFivefoldRiteDMG, kAtk}}, Element::anemo, AttackType::burst)
                          .withBonus({[](const S& s) { return s.kestrinc2On ? 4.0 * s.kestrinc2stack : 0.0; }}))}});
  {
    CardLineDesc burst = plain(
        damageLine(customLabel([](const S& s) {
                     return twoShareLabel<&S::zerevanQuorindelInstanceATKDMG, &S::zerevanQuorindelInstanceEMDMG>(
                         "Quorindel Single Instance DMG", "%)", s);
                   }),
                   {{&S::zerevanQuorindelInstanceATKDMG, kAtk}, {&S::zerevanQuorindelInstanceEMDMG, kEM}},
                   Element::dendro, AttackType::burst)
            .withBonus({[](const S& s) { return std::min(s.finalEM * 0.1, 100.0); }}));
    burst.spaceBefore = 10;
    b.push_back({"zerevan", true,
                 {plain(damageLine(customLabel([](const S& s) {
                                     return twoShareLabel<&S::zerevanOmbrevastRushATKDMG, &S::zerevanOmbrevastRushEMDMG>(
                                         "Ombrevast Rush DMG", "%EM)", s);
                                   }),
                                   {{&S::zerevanOmbrevastRushATKDMG, kAtk}, {&S::zerevanOmbrevastRushEMDMG, kEM}},
                                   Element::dendro, AttackType::skill)),
                  burst}});
  }
  {
    CardLineDesc burst = plain(
        damageLine(customLabel([](const S& s) {
                     return Label{{"Dravossa: Ursavel DMG", true},
                                  {":(" + fmt::asIs(s.karvethUrsavelATKDMG) + "%ATK + " + fmt::asIs(s.karvethUrsavelHPBonus) + "%HP)", false}};
                   }),
                   {{&S::karvethUrsavelATKDMG, kAtk}, {&S::karvethUrsavelHPBonus, kHP},
                    {[](const S& s) { return s.karvethc1On ? 6.0 : 0.0; }, kHP}},
                   Element::pyro, AttackType::burst)
            .critRate([](const S& s) { return s.karvethc6On ? 10.0 : 0.0; })
            .critDamage([](const S& s) { return s.karvethc6On ? 15.0 * s.karvethc6stack : 0.0; }));
    burst.spaceBefore = 10;
    b.push_back({"karveth", false,
                 {plain(damageLine(customLabel([](const S& s) {
                                     return Label{{"Skarvessa:Field DMG", true},
                                                  {":(" + fmt::asIs(s.karvethSkarvessaFieldATKDMG) + "%ATK + " +
                                                       fmt::asIs(s.karvethSkarvessaFieldHPBonus) + "%HP)", false}};
                                   }),
                                   {{&S::karvethSkarvessaFieldATKDMG, kAtk}, {&S::karvethSkarvessaFieldHPBonus, kHP},
                                    {[](const S& s) { return s.karvethc1On ? 3.6 : 0.0; }, kHP}},
                                   Element::pyro, AttackType::skill)
                            .withBonus({[](const S& s) { return s.karvethc2On ? 50.0 : 0.0; }})),
                  burst}});
  }
  {
    CardLineDesc heal{valueRowLine(customLabel([](const S& s) {
                                     return Label{{"Perridane Healing", true},
                                                  {":" + fmt::twoDecimals(lommenHealing(s)) + "(" +
                                                       fmt::asIs(s.lommenPerridaneHealing) + "%HP+" +
                                                       fmt::asIs(s.lommenPerridaneHealingFix) + ")", false}};
                                   }),
                                   kCardBarLength, Swatch{"green", 400, true})};
    heal.line.values[0] = lommenHealing;
    heal.barHeight = 20;
    b.push_back({"lommen", false,
                 {plain(damageLine(customLabel([](const S& s) {
                                     return Label{{"Nerrowin DMG", true},
                                                  {":(" + fmt::asIs(s.lommenNerrowinDMG) + "%" +
                                                       (s.lommenc6On ? "+8%HP" : "") + ")", false}};
                                   }),
                                   {{&S::lommenNerrowinDMG, kAtk}, {[](const S& s) { return s.lommenc6On ? 8.0 : 0.0; }, kHP}},
                                   Element::dendro, AttackType::burst)),
                  heal}});
  }
  b.push_back({"adrissa", false,
               {plain(hitLine("Ostrellin DMG", &S::adrissaOstrellinDMG, Element::anemo, AttackType::skill)
                          .withBonus({[](const S& s) { return s.adrissac1On ? 40.0 : 0.0; }})),
                plain(hitLine("Tirrowen Burst DMG", &S::adrissaTirrowenBurstDMG, Element::anemo, AttackType::burst))}});
  {
    const ElementRule geoInBurst{Element::geo, &S::tarvanneqOn, Element::physical};
    // Hit 3 strikes twice in a loop, as on the page's normal-attack panel.
    b.push_back({"tarvanne", false,
                 {plain(hitLine("4-Hit Damage", &S::ratio4hitDMG, geoInBurst, AttackType::normal)),
                  plain(loopLine(comboTitle(),
                                 {hit(&S::ratio1hitDMG), hit(&S::ratio2hitDMG), hit(&S::ratio3hitDMG),
                                  hit(&S::ratio3hitDMG), hit(&S::ratio4hitDMG)},
                                 geoInBurst, AttackType::normal))}});
  }
  return b;
}

std::string_view ampKey(Amplifier a) { return a == Amplifier::melt ? "Melt" : "Vaporize"; }

void evaluateCardLine(const CardLineDesc& d, const CalcState& s, const Translate& tr, CardLine& out) {
  const LineDesc& l = d.line;
  Label title;
  if (d.amp) {
    evaluateLabel(d.amp->head, s, title);
    const double bonus = d.amp->kind == Amplifier::melt ? s.meltbonus : s.vaporizebonus;
    title.push_back({std::string(ampKey(d.amp->kind)), true});
    title.push_back({":(" + fmt::oneDecimal(amplifierFactor(d.amp->kind, l.element(s)) * bonus) + "%)", false});
  } else {
    evaluateLabel(l.title, s, title);
  }
  out.kind = l.kind;
  out.label = labelText(title, tr);
  out.values = lineValues(l, s);
  out.barHeight = d.barHeight;
  out.spaceBefore = d.spaceBefore;
  if (l.kind == LineKind::valueRow) {
    out.colours = l.colours;
    out.texts = {};
    out.bars = {drawableWidth(l.width(s)), 0.0, 0.0};
    return;
  }
  out.colours = l.kind == LineKind::precomputed ? l.colours : elementSwatches(toKey(l.element(s)));
  out.texts = {fmt::oneDecimal(out.values.nc), fmt::oneDecimal(out.values.exp), fmt::oneDecimal(out.values.c)};
  out.bars = cardBars(out.values);
}

}  // namespace

const std::vector<CardBlockDesc>& cardBlocks() {
  static const std::vector<CardBlockDesc> blocks = makeBlocks();
  return blocks;
}

std::array<double, 3> cardBars(const DamageTriple& v) {
  if (!std::isfinite(v.nc) || v.nc == 0) return {0.0, 0.0, 0.0};
  return {kCardBarLength, drawableWidth(kCardBarLength * v.exp / v.nc), drawableWidth(kCardBarLength * v.c / v.nc)};
}

std::vector<CardBlock> cardDamageBox(const CalcState& s, const Translate& tr) {
  std::vector<CardBlock> out;
  for (const CardBlockDesc& b : cardBlocks()) {
    if (b.character != s.character) continue;
    CardBlock block;
    block.centred = b.centred;
    for (const CardLineDesc& d : b.lines) {
      if (!d.line.shown(s)) continue;
      evaluateCardLine(d, s, tr, block.lines.emplace_back());
    }
    out.push_back(std::move(block));
  }
  return out;
}

std::vector<CardLine> cardLines(const CalcState& s, const Translate& tr) {
  std::vector<CardLine> out;
  for (CardBlock& b : cardDamageBox(s, tr))
    for (CardLine& l : b.lines) out.push_back(std::move(l));
  return out;
}

}  // namespace qm
