// The elemental skill panel: one block per character in page order, with the
// gaps every character gets (under the header and after siraven's place).
#include <algorithm>

#include "calc/elementpanels_parts.h"

namespace qm {

double healAmount(const CalcState& s, double pct, double stat, double fix) {
  return (pct * stat / 100 + fix) * (1 + s.HBpercent / 100 + s.healingreceivedpercent / 100);
}

double shieldAmount(double pct, double stat, double fix) { return pct * stat / 100 + fix; }

double faylinnePyroCountBonus(const CalcState& s) {
  if (!s.faylinneqOn) return 0.0;
  if (s.faylinneqpyrocount == 1) return s.faylinneMendrasil1PyroDMGBonus;
  if (s.faylinneqpyrocount == 2) return s.faylinneMendrasil2PyroDMGBonus;
  return 0.0;
}

double faylinneMasteryBonus(const CalcState& s) {
  return s.finalEM < 201 ? 0.0 : std::min((s.finalEM - 200) * 0.1, 80.0);
}

double faylinneMasteryCritRate(const CalcState& s) {
  return s.finalEM < 201 ? 0.0 : std::min((s.finalEM - 200) * 0.03, 24.0);
}

double zerevanMasteryBonus(const CalcState& s) { return std::min(s.finalEM * 0.1, 100.0); }

namespace {

using namespace rows;

// callisra's skill hits: normal attack hit k times the skill's bonus.
template <double S::*R>
double callisraHit(const S& s) {
  return scaledRatio<R, &S::callisraDorriselBonus>(s);
}

// The seven hits of one loop: 1, 1, 2, 3, 4, 4, 5; the vaporize combo
// amplifies the 1st, 4th and 7th.
std::vector<HitDesc> callisraLoop(bool amplified) {
  constexpr StateNum ratios[] = {&callisraHit<&S::ratio1hitDMG>, &callisraHit<&S::ratio1hitDMG>,
                                 &callisraHit<&S::ratio2hitDMG>, &callisraHit<&S::ratio3hitDMG>,
                                 &callisraHit<&S::ratio4hitDMG>, &callisraHit<&S::ratio4hitDMG>,
                                 &callisraHit<&S::ratio5hitDMG>};
  const StateNum vaporized = [](const S& s) { return 1.5 * s.vaporizebonus / 100; };
  std::vector<HitDesc> hits;
  for (int i = 0; i < 7; ++i) {
    const bool amp = amplified && (i == 0 || i == 3 || i == 6);
    hits.push_back(hit(ratios[i], false, amp ? vaporized : StateNum(1.0)));
  }
  return hits;
}

LineDesc callisraHitLine(std::string_view key, StateNum ratioVar, StateNum term, std::string_view closing) {
  return damageLine(partsLabel({K(key), L(":("), N(ratioVar), L("%*"), N(&S::callisraDorriselBonus), L(closing)}),
                    {{term, atk}}, pyro, normal);
}

// kestrin's skill hits: normal attack hit k times the skill's percentage.
template <double S::*R>
double kestrinHit(const S& s) {
  return scaledRatio<R, &S::kestrinSkivvarMalverreDMG>(s);
}
template <double S::*R>
double kestrinExtra(const S& s) {
  return kestrinHit<R>(s) * 0.4;
}

LineDesc kestrinHitLine(std::string_view key, StateNum term, std::string_view hitKey,
                        std::string_view closing = ")") {
  return damageLine(partsLabel({K(key), L(":("), N(&S::kestrinSkivvarMalverreDMG), L("%"), K(hitKey), L(closing)}),
                    {{term, atk}}, anemo, normal);
}

LineDesc kestrinExtraLine(std::string_view key, StateNum term) {
  return damageLine(partsLabel({K(key), L(":(40%"), K("Base Damage"), L(")")}), {{term, atk}}, anemo, normal)
      .when(&S::kestrinc6On);
}

// "Key:(a%ATK + b%HP)" and its kin: two ratios with texts after each.
LabelDesc twoRatios(std::string_view key, StateNum a, std::string_view mid, StateNum b, std::string_view end) {
  return partsLabel({K(key), L(":("), N(a), L(mid), N(b), L(end)});
}

// The karveth skill lines carry 3.6 % of HP more with C1.
double karvethC1Skill(const S& s) { return s.karvethc1On ? 3.6 : 0.0; }

double lommenSkillHeal(const S& s) {
  return healAmount(s, s.lommenSovrandineHealing, s.finalHP, s.lommenSovrandineHealingFix);
}

std::vector<BlockDesc> skillBlocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("tervane", std::vector<ItemDesc>{
      valueRowLine(numLabel("Trail of the Sarrowin HP", &S::tervaneSarrowinHP, NumForm::one, ":(", ")"),
                   [](const S& s) { return s.tervaneSarrowinHP / 500; }, kGreyDark)
          .gap(0)});
  b.emplace_back("", std::vector<ItemDesc>{GapDesc(10)});
  b.emplace_back("tervane", std::vector<ItemDesc>{
      TileDesc({line("Trail of the Sarrowin DMG", &S::tervaneTrailOfTheSarrowinDMG, cryo, skill).amplify(melt)})});
  b.emplace_back("sivette", std::vector<ItemDesc>{
      TileDesc({line("Kestavi", &S::sivetteOrbenelArtKestaviDMG, cryo, skill).amplify(melt)})});
  b.emplace_back("callisra", std::vector<ItemDesc>{TileDesc(
      {loopLine(partsLabel({K("Dorrisel"), L("/"), K("per loop"), L(":")}), callisraLoop(false), pyro, normal)},
      {loopLine(partsLabel({K("Vaporize"), L(":147Type")}), callisraLoop(true), pyro, normal).titled(kDarkRed),
       callisraHitLine("1-Hit Damage", &S::ratio1hitDMG, &callisraHit<&S::ratio1hitDMG>, "% ×2)"),
       callisraHitLine("2-Hit Damage", &S::ratio2hitDMG, &callisraHit<&S::ratio2hitDMG>, "%)"),
       callisraHitLine("3-Hit Damage", &S::ratio3hitDMG, &callisraHit<&S::ratio3hitDMG>, "%)"),
       callisraHitLine("4-Hit Damage", &S::ratio4hitDMG, &callisraHit<&S::ratio4hitDMG>, "% ×2)"),
       callisraHitLine("5-Hit Damage", &S::ratio5hitDMG, &callisraHit<&S::ratio5hitDMG>, "%)")})});
  b.emplace_back("talvessa", std::vector<ItemDesc>{
      line("Solthrane: Dire Portent", &S::talvessaSolthrane, electro, skill),
      line("Solthrane: Dire Portent Coordinated Atk", &S::talvessaSolthraneco, electro, skill)});
  b.emplace_back("velnira", std::vector<ItemDesc>{
      line("Ruthmere DMG", &S::velniraRuthmereDMG, pyro, skill)
          .withTerm({[](const S& s) { return s.velnirac2On ? 10.0 : 0.0; }, hp})
          .gap(0)});
  b.emplace_back("brenwyn", std::vector<ItemDesc>{
      TileDesc({line("Skellune(press)", &S::brenwynSkellunePressDMG, cryo, skill)},
               {line("Skellune(hold)", &S::brenwynSkelluneHoldDMG, cryo, skill),
                line("Tiskavere", &S::brenwynTiskavereDMG, cryo, skill)}),
      line("Kasmerine", [](const S& s) { return s.brenwynBrannvelSwordBaseDMG / 2; }, physical, burst)
          .form(NumForm::two)
          .withBonus({[](const S& s) { return s.brenwync4On ? 25.0 : 0.0; }})});
  b.emplace_back("gummel", std::vector<ItemDesc>{
      line("Bovarrek: Ruddhorn Burst DMG", &S::gummelBovarrekRuddhornBurstDMG, geo, skill),
      valueRowLine(numLabel("Bovarrek: Ruddhorn Burst HP", &S::finalHP, NumForm::plain, ":(", ")"),
                   [](const S& s) { return s.finalHP / 500; }, kGreyDark)
          .gap(0)});
  b.emplace_back("pellarn", std::vector<ItemDesc>{
      line("Vessanthe DMG", &S::pellarnVessantheDMG, anemo, skill).form(NumForm::two).gap(0)});
  b.emplace_back("morvath", std::vector<ItemDesc>{
      line("Kervalith Press DMG", &S::morvathKervalithPressDMG, geo, skill).withTerm({&S::morvatheHPratio, hp}),
      line("Kervalith Hold DMG", &S::morvathKervalithHoldDMG, geo, skill).withTerm({&S::morvatheHPratio, hp}),
      line("Resonance DMG", &S::morvathResonanceDMG, geo, skill).withTerm({&S::morvatheHPratio, hp}),
      singleLine(numLabel("Dunhallow Absorption", &S::morvathShieldAbsorption, NumForm::one, ":(", ")"),
                 &S::morvathShieldAbsorption, kGreyDark)
          .gap(0)});
  b.emplace_back("quessa", std::vector<ItemDesc>{
      line("Tesmorai: Kirravel DMG", &S::quessaKirravelDMG, electro, skill)
          .defIgnore([](const S& s) { return s.quessac6On ? 60.0 : 0.0; })
          .gap(0)});
  {
    const StateNum c1 = [](const S& s) { return s.marrekc1On ? 40.0 : 0.0; };
    const StateNum talvique = [](const S& s) { return s.marrekTalviqueDMGBonus * s.marrekTalviquestack; };
    auto moirevan = [&](std::string_view key, double S::*v) {
      return line(key, v, hydro, normal).withTerm({talvique, hp}).withBonus({c1}).amplify(vaporize);
    };
    b.emplace_back("marrek", std::vector<ItemDesc>{
        TileDesc({moirevan("Moirevan 1-Hit Damage", &S::marrekMoirevan1hitDMG)}),
        TileDesc({moirevan("Moirevan 2-Hit Damage", &S::marrekMoirevan2hitDMG)}),
        TileDesc({moirevan("Moirevan 3-Hit Damage", &S::marrekMoirevan3hitDMG)}),
        TileDesc({damageLine(fixedTitle("Moirevan Extra Damage", ":(450% × 2)"), {{450.0, atk}}, hydro, normal)
                      .withBonus({c1})
                      .when(&S::marrekc6On)
                      .amplify(vaporize)}),
        TileDesc({line("Saphrenna Damage", &S::marrekSaphrennaDMG, hydro, skill).amplify(vaporize)})});
  }
  b.emplace_back("pipsa", std::vector<ItemDesc>{
      TileDesc({line("Pondro Attack Damage", &S::pipsaPondroAttackDMG, pyro, skill).amplify(vaporize)})});
  {
    auto shalvarro = [](std::string_view key, double S::*v, StateNum term) {
      return damageLine(ratio(key, v), {{term, atk}}, hydro, skill).amplify(vaporize);
    };
    b.emplace_back("loranth", std::vector<ItemDesc>{
        TileDesc({shalvarro("Lanvesse Sword:Shalvarro 1hit Damage", &S::loranthLanvesseSwordShalvarro1hitDMG,
                            [](const S& s) {
                              return s.loranthLanvesseSwordShalvarro1hitDMG * (s.loranthc4On ? 1.5 : 1.0);
                            })}),
        GapDesc(10),
        TileDesc({shalvarro("Lanvesse Sword:Shalvarro 2hit Damage", &S::loranthLanvesseSwordShalvarro2hitDMG,
                            [](const S& s) {
                              return s.loranthLanvesseSwordShalvarro2hitDMG * (s.loranthc4On ? 1.5 : 1.0);
                            })})});
  }
  b.emplace_back("siraven", std::vector<ItemDesc>{
      TileDesc({line("Threnvale Damage", &S::siravenThrenvaleDMG, hydro, skill, hp).amplify(vaporize)})});
  b.emplace_back("", std::vector<ItemDesc>{GapDesc(10)});

  // ---- brunov to lommen ----
  {
    std::vector<HitDesc> loop;
    for (double S::*v : {&S::brunovUlvemar1hitDMG, &S::brunovUlvemar2hitDMG, &S::brunovUlvemar3hitDMG,
                         &S::brunovUlvemar4hitDMG, &S::brunovUlvemar5hitDMG, &S::brunovUlvemar6hitDMG})
      loop.push_back(hit(v));
    b.emplace_back("brunov", std::vector<ItemDesc>{TileDesc(
        {loopLine(partsLabel({K("Ulvemar Normal Attack Damage"), L("/"), K("per loop"), L(":")}), loop, hydro,
                  normal)},
        {line("Ulvemar Stance Change Damage", &S::brunovUlvemarStanceChangeDMG, hydro, skill),
         line("1-Hit Damage", &S::brunovUlvemar1hitDMG, hydro, normal),
         line("2-Hit Damage", &S::brunovUlvemar2hitDMG, hydro, normal),
         line("3-Hit Damage", &S::brunovUlvemar3hitDMG, hydro, normal),
         line("4-Hit Damage", &S::brunovUlvemar4hitDMG, hydro, normal),
         line("5-Hit Damage", &S::brunovUlvemar5hitDMG, hydro, normal),
         line("6-Hit Damage", &S::brunovUlvemar6hitDMG, hydro, normal),
         line("Charged Attack Damage", &S::brunovUlvemarChargedAttackDMG, hydro, charged),
         line("Marrosk Slash Damage", &S::brunovMarroskSlashDMG, hydro, skill)})});
  }
  b.emplace_back("dovrasi", std::vector<ItemDesc>{
      line("Gellinth Damage", &S::dovrasiGellinthDMG, hydro, skill)
          .withTerm({[](const S& s) { return s.dovrasiqOn ? s.dovrasiLisvandreGellinthDMGBonus : 0.0; }, hp}),
      scaledValueRowLine(numLabel("Gellinth Regeneration", &S::dovrasiGellinthHeal, NumForm::one, ":(", ")"),
                         &S::dovrasiGellinthHeal, kHealGreen)
          .gap(0)});
  b.emplace_back("tamsel", std::vector<ItemDesc>{
      line("Morrelquin Mine DMG", &S::tamselMorrelquinMineDMG, dendro, skill).gap(0)});
  {
    auto sennali = [](std::string_view key, double S::*v) {
      return damageLine(ratio(key, v, "%HP)"), {{v, hp}}, hydro, skill);
    };
    b.emplace_back("sennali", std::vector<ItemDesc>{
        sennali("Dance of Sulvadrin DMG", &S::sennaliDanceofSulvadrinDMG),
        sennali("Trevolante 1Hit DMG", &S::sennaliTrevolante1HitDMG),
        sennali("Lumastra 1Hit DMG", &S::sennaliLumastra1HitDMG),
        sennali("Trevolante 2Hit DMG", &S::sennaliTrevolante2HitDMG),
        sennali("Lumastra 2Hit DMG", &S::sennaliLumastra2HitDMG),
        sennali("Phalvine DMG", &S::sennaliPhalvineDMG).withBonus({[](const S& s) {
          return s.sennalic1On ? 65.0 : 0.0;
        }}),
        sennali("Ondrevale DMG", &S::sennaliOndrevaleDMG)});
  }
  b.emplace_back("vorhun", std::vector<ItemDesc>{
      line("Veiled Rite: Vandrossel DMG", &S::vorhunVandrosselDMG, electro, skill).when(!StateCond(&S::vorhunqOn)).gap(0),
      line("Dreskalon DMG", &S::vorhunDreskalonDMG, electro, skill)
          .withBonus({[](const S& s) { return s.vorhuntalent1On ? 35.0 : 0.0; }})
          .when(&S::vorhunqOn)
          .gap(0),
      GapDesc(10, &S::vorhuntalent1On),
      damageLine(fixedTitle("Skellivar Bolt DMG", ":(100%)"), {{100.0, atk}}, electro, skill)
          .withTerm({[](const S& s) { return s.vorhuntalent4On ? 250.0 : 0.0; }, em})
          .when(&S::vorhuntalent1On)
          .gap(0),
      GapDesc(10)});
  {
    const std::vector<StateNum> bonus{&faylinnePyroCountBonus, &faylinneMasteryBonus};
    b.emplace_back("faylinne", std::vector<ItemDesc>{
        line("Istravenne Press DMG", &S::faylinneIstravennePressDMG, dendro, skill),
        line("Istravenne Hold DMG", &S::faylinneIstravenneHoldDMG, dendro, skill),
        damageLine(twoRatios("Dunsvari Purification DMG", &S::faylinneDunsvariPurificationATKDMG, "%ATK+",
                             &S::faylinneDunsvariPurificationEMDMG, "%EM)"),
                   {{&S::faylinneDunsvariPurificationATKDMG, atk}, {&S::faylinneDunsvariPurificationEMDMG, em}},
                   dendro, skill)
            .withBonus(bonus)
            .critRate(&faylinneMasteryCritRate),
        damageLine(fixedTitle("Dunsvari Purification: Noumbrel DMG", ":(200%ATK+400%EM)"),
                   {{200.0, atk}, {400.0, em}}, dendro, skill)
            .withBonus(bonus)
            .critRate(&faylinneMasteryCritRate)
            .when(&S::faylinnec6On)});
  }
  b.emplace_back("strevia", std::vector<ItemDesc>{
      line("Tauvrin DMG", &S::streviaTauvrinDMG, electro, skill),
      line("Orriskal Slashing DMG", &S::streviaOrriskalSlashingDMG, electro, skill),
      line("Voskarde DMG", &S::streviaVoskardeDMG, electro, skill),
      damageLine(fixedTitle("AoE Electro DMG", ":(50%)"), {{50.0, atk}}, electro, skill)
          .when(&S::streviac1On)
          .gap(0)});
  b.emplace_back("orzella", std::vector<ItemDesc>{
      line("Nyxet’s ATK DMG", &S::orzellaNyxetsATKDMG, electro, skill),
      damageLine(ratio("Nyxet’s Summoning DMG", &S::orzellaNyxetsSummoningDMG),
                 {{[](const S& s) { return s.orzellac2On ? s.orzellaNyxetsSummoningDMG + 200 : s.orzellaNyxetsSummoningDMG; },
                   atk}},
                 electro, skill),
      damageLine(partsLabel({K("Vantorrel DMG"), L(":(152.7%"), K("Charged Aim Shoot Damage"), L(")")}),
                 {{[](const S& s) { return s.orzellaChargedAimShootDMG * 152.7 / 100; }, atk}}, electro, skill)
          .when(&S::orzellatalent1On),
      damageLine(fixedTitle("Skaldrine DMG", ":(80%)"), {{80.0, atk}}, electro, skill).when(&S::orzellatalent4On),
      damageLine(fixedTitle("Nyxet’s Joint attack DMG", ":(30%)"), {{30.0, atk}}, electro, skill)
          .when(&S::orzellac6On)});
  b.emplace_back("kestrin", std::vector<ItemDesc>{
      line("Tirrasol: Gale Refrain DMG", &S::kestrinTirrasolGaleRefrainDMG, anemo, skill),
      kestrinHitLine("Skivvar: Malverre 1-Hit DMG", &kestrinHit<&S::ratio1hitDMG>, "1-Hit Damage"),
      kestrinHitLine("Skivvar: Malverre 2-Hit DMG", &kestrinHit<&S::ratio2hitDMG>, "2-Hit Damage"),
      kestrinHitLine("Skivvar: Malverre 3-Hit DMG", &kestrinHit<&S::ratio3hitDMG>, "3-Hit Damage", "×2)"),
      kestrinExtraLine("Skivvar: Malverre 1-Hit additional DMG", &kestrinExtra<&S::ratio1hitDMG>),
      kestrinExtraLine("Skivvar: Malverre 2-Hit additional DMG", &kestrinExtra<&S::ratio2hitDMG>),
      kestrinExtraLine("Skivvar: Malverre 3-Hit additional DMG", &kestrinExtra<&S::ratio3hitDMG>),
      damageLine(partsLabel({K("Skivvar: Orrantel DMG"), L(":("), N(&S::kestrinSkivvarOrrantelDMG), L("%"),
                             K("Charged Attack Damage"), L(")")}),
                 {{&scaledRatio<&S::ratioChargedAttackDMG, &S::kestrinSkivvarOrrantelDMG>, atk}}, anemo, charged),
      damageLine(partsLabel({K("Wind arrow DMG"), L(":(60% ×4)").when(&S::kestrinc1On),
                             L(":(35% ×4)").when(!StateCond(&S::kestrinc1On))}),
                 {{[](const S& s) { return s.kestrinc1On ? 60.0 : 35.0; }, atk}}, anemo, other)
          .when(&S::kestrintalent4On)
          .gap(0)});
  b.emplace_back("zerevan", std::vector<ItemDesc>{
      damageLine(twoRatios("Ombrevast Rush DMG", &S::zerevanOmbrevastRushATKDMG, "%ATK + ",
                           &S::zerevanOmbrevastRushEMDMG, "%EM)"),
                 {{&S::zerevanOmbrevastRushATKDMG, atk}, {&S::zerevanOmbrevastRushEMDMG, em}}, dendro, skill),
      damageLine(partsLabel({K("Pellisand DMG"), L(":("), N(&S::zerevanPellisandATKDMG), L("%ATK + "),
                             N(&S::zerevanPellisandEMDMG), L("%EM)×"), N(&S::zerevanCaldimircount)}),
                 {{&S::zerevanPellisandATKDMG, atk}, {&S::zerevanPellisandEMDMG, em}}, dendro, skill)
          .withBonus({&zerevanMasteryBonus})
          .when([](const S& s) { return s.zerevanCaldimircount > 0; })
          .gap(0),
      GapDesc(10)});
  {
    auto karveth = [](LabelDesc title, std::vector<TermDesc> terms) {
      terms.push_back({&karvethC1Skill, hp});
      return TileDesc({damageLine(std::move(title), std::move(terms), pyro, skill).amplify(vaporize).amplify(melt)});
    };
    TileDesc field = karveth(twoRatios("Skarvessa:Field DMG", &S::karvethSkarvessaFieldATKDMG, "%ATK + ",
                                       &S::karvethSkarvessaFieldHPBonus, "%HP)"),
                             {{&S::karvethSkarvessaFieldATKDMG, atk}, {&S::karvethSkarvessaFieldHPBonus, hp}});
    field.head[0].withBonus({[](const S& s) { return s.karvethc2On ? 50.0 : 0.0; }});
    b.emplace_back("karveth", std::vector<ItemDesc>{
        karveth(ratio("Skarvessa:Korrandel DMG", &S::karvethSkarvessaKorrandelDMG),
                {{&S::karvethSkarvessaKorrandelDMG, atk}})
            .topGap(10),
        karveth(ratio("Skarvessa:Vellastri DMG", &S::karvethSkarvessaVellastriDMG),
                {{&S::karvethSkarvessaVellastriDMG, atk}})
            .topGap(10),
        field.topGap(10)});
  }
  b.emplace_back("tarvanne", std::vector<ItemDesc>{
      line("Ghelvarin DMG", &S::tarvanneGhelvarinDMG, geo, skill),
      amountLine("Ghelvarin Healing",
                 [](const S& s) {
                   return healAmount(s, s.tarvanneGhelvarinHealing, s.finalDEF, s.tarvanneGhelvarinHealingFix);
                 },
                 &S::tarvanneGhelvarinHealing, "%DEF+", &S::tarvanneGhelvarinHealingFix, kHealGreen),
      amountLine("Ghelvarin Absorption",
                 [](const S& s) {
                   return shieldAmount(s.tarvanneGhelvarinAbsorption, s.finalDEF, s.tarvanneGhelvarinAbsorptionFix);
                 },
                 &S::tarvanneGhelvarinAbsorption, "%DEF+", &S::tarvanneGhelvarinAbsorptionFix, kGreyDark),
      damageLine(fixedTitle("Additional Ghelvarin DMG", ":(400%)"), {{400.0, atk}}, geo, skill)
          .when(&S::tarvannec4On)
          .gap(0)});
  b.emplace_back("adrissa", std::vector<ItemDesc>{
      line("Ostrellin DMG", &S::adrissaOstrellinDMG, anemo, skill).withBonus({[](const S& s) {
        return s.adrissac1On ? 40.0 : 0.0;
      }})});
  b.emplace_back("lommen", std::vector<ItemDesc>{
      line("Sovrandine DMG", &S::lommenSovrandineDMG, dendro, skill),
      amountLine("Sovrandine Healing", &lommenSkillHeal, &S::lommenSovrandineHealing, "%HP+",
                 &S::lommenSovrandineHealingFix, kHealGreen),
      damageLine(fixedTitle("Fillavren: Splice DMG", ":(250%)"), {{250.0, atk}}, dendro, skill).when(&S::lommenc2On),
      amountLine("Fillavren: Splice Healing", [](const S& s) { return lommenSkillHeal(s) * 0.2; },
                 &S::lommenSovrandineHealing, "%HP+", &S::lommenSovrandineHealingFix, kHealGreen, ")×20％")
          .when(&S::lommenc2On)});
  b.emplace_back("diy", std::vector<ItemDesc>{
      diyTile("Elemental Skill Damage", &S::manualelementalskill, AttackType::skill)});
  return b;
}

}  // namespace

const PanelDesc& skillPanel() {
  static const PanelDesc panel("Elemental Skill Panel", skillBlocks());
  return panel;
}

}  // namespace qm
