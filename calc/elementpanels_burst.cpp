// The elemental burst panel: one block per character in page order; the card
// is left out for the four characters whose burst has no damage line.
#include <algorithm>
#include <array>
#include <string_view>

#include "calc/elementpanels_parts.h"

namespace qm {

bool hasBurstCard(const CalcState& s) {
  constexpr std::array<std::string_view, 4> kNone{"gummel", "pellarn", "vorhun", "faylinne"};
  return std::find(kNone.begin(), kNone.end(), s.character) == kNone.end();
}

int zerevanBurstInstances(const CalcState& s) {
  const int n = s.zerevanCaldimircount;
  return n >= 0 && n <= 3 ? 4 + 2 * n : 0;
}

double karvethBurstCritRate(const CalcState& s) { return s.karvethc6On ? 10.0 : 0.0; }
double karvethBurstCritDamage(const CalcState& s) { return s.karvethc6On ? 15.0 * s.karvethc6stack : 0.0; }
double kestrinBurstBonus(const CalcState& s) { return s.kestrinc2On ? 4.0 * s.kestrinc2stack : 0.0; }

namespace {

using namespace rows;

// talvessa's burst lines: the talent ratio plus K stack bonuses per stack.
template <double S::*B>
double talvessaStackBonus(const S& s) {
  return s.*B * s.talvessaResolvestack;
}
template <double S::*R, double S::*B, int Times>
double talvessaRatio(const S& s) {
  return s.*R + Times * s.*B * s.talvessaResolvestack;
}

template <double S::*R, double S::*B = &S::talvessaResolveBonus, int Times = 1>
LineDesc talvessaLine(std::string_view key, std::string_view closing = "%)") {
  return damageLine(partsLabel({K(key), L(":("), N(R), L("%) + "), K("Resolve Bonus"), L(":("),
                                N(&talvessaStackBonus<B>, NumForm::twoFixed), L(closing)}),
                    {{&talvessaRatio<R, B, Times>, atk}}, electro, burst)
      .defIgnore([](const S& s) { return s.talvessac2On ? 60.0 : 0.0; });
}

// zerevan's whole burst: instance i counts while the projections allow it;
// the flat reaction addition reaches every third instance from the first.
template <int I>
double zerevanInstance(const S& s) {
  return I < zerevanBurstInstances(s) ? 1.0 : 0.0;
}

std::vector<HitDesc> zerevanBurstHits() {
  constexpr StateNum counts[] = {&zerevanInstance<0>, &zerevanInstance<1>, &zerevanInstance<2>, &zerevanInstance<3>,
                                 &zerevanInstance<4>, &zerevanInstance<5>, &zerevanInstance<6>, &zerevanInstance<7>,
                                 &zerevanInstance<8>, &zerevanInstance<9>};
  std::vector<HitDesc> hits;
  for (int i = 0; i < 10; ++i)
    hits.push_back(HitDesc{{{&S::zerevanQuorindelInstanceATKDMG, atk}, {&S::zerevanQuorindelInstanceEMDMG, em}},
                           {&zerevanMasteryBonus},
                           i % 3 != 0,
                           counts[i]});
  return hits;
}

// strevia's whole burst: first attack, eight slashes, last attack; the flat
// reaction addition reaches hits 1, 4, 7 and 10.
std::vector<HitDesc> streviaBurstHits() {
  std::vector<HitDesc> hits{hit(&S::streviaVendrassilFirstAttackDMG)};
  for (int i = 1; i <= 8; ++i) hits.push_back(hit(&S::streviaVendrassilConsecutiveSlashDMG, i % 3 != 0));
  hits.push_back(hit(&S::streviaVendrassilLastAttackDMG));
  return hits;
}

double lowHPCandraval(const S& s) { return s.lowHPOn ? s.velniraCandravalLowHPDMG : s.velniraCandravalDMG; }
double brannvelSword(const S& s) {
  return s.brenwynBrannvelSwordBaseDMG + s.brenwynBrannvelSwordPerStackDMG * s.brenwynBrannvelstack;
}
double karvethC1Burst(const S& s) { return s.karvethc1On ? 6.0 : 0.0; }

std::vector<BlockDesc> burstBlocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("tervane", std::vector<ItemDesc>{
      TileDesc({line("Ilmarrow/per Ice Shard", &S::tervaneIlmarrowDMG, cryo, burst).amplify(melt)})});
  b.emplace_back("sivette", std::vector<ItemDesc>{
      TileDesc({line("Drevanni(Cutting)", &S::sivetteOrbenelArtDrevanniCuttingDMG, cryo, burst).amplify(melt)}),
      TileDesc({line("Drevanni(Bloom)", &S::sivetteOrbenelArtDrevanniBloomDMG, cryo, burst).amplify(melt)})});
  b.emplace_back("callisra", std::vector<ItemDesc>{
      TileDesc({line("Zolvarren", &S::callisraZolvarrenDMG, pyro, burst).amplify(vaporize).amplify(melt)}),
      TileDesc({line("Calivarre", &S::callisraCalivarreDMG, pyro, burst).amplify(vaporize).amplify(melt)})});
  b.emplace_back("talvessa", std::vector<ItemDesc>{TileDesc(
      {talvessaLine<&S::talvessaHiddenArtKaldevornSorrevalDMG, &S::talvessaResolveBonusInit>("Sorreval")},
      {talvessaLine<&S::talvessaHiddenArtKaldevorn1hitDMG>("1-Hit Damage"),
       talvessaLine<&S::talvessaHiddenArtKaldevorn2hitDMG>("2-Hit Damage"),
       talvessaLine<&S::talvessaHiddenArtKaldevorn3hitDMG>("3-Hit Damage"),
       talvessaLine<&S::talvessaHiddenArtKaldevorn4hitDMG>("4-Hit Damage"),
       talvessaLine<&S::talvessaHiddenArtKaldevorn5hitDMG>("5-Hit Damage"),
       talvessaLine<&S::talvessaHiddenArtKaldevornChargedAttackDMG, &S::talvessaResolveBonus, 2>(
           "Charged Attack Damage", "% ×2)"),
       talvessaLine<&S::talvessaHiddenArtKaldevornPlungeDMG>("Plunge Damage"),
       talvessaLine<&S::talvessaHiddenArtKaldevornLPlungeDMG>("Low Plunge Damage"),
       talvessaLine<&S::talvessaHiddenArtKaldevornHPlungeDMG>("High Plunge Damage")})});
  b.emplace_back("velnira", std::vector<ItemDesc>{
      TileDesc({line("Candraval DMG", &lowHPCandraval, pyro, burst).amplify(vaporize).amplify(melt)})});
  b.emplace_back("brenwyn", std::vector<ItemDesc>{
      damageLine(ratio("Koldrevia", &S::brenwynKoldreviaDMG),
                 {{[](const S& s) { return s.brenwynKoldreviaDMG / 2; }, atk}}, cryo, burst),
      line("Brannvel Sword", &brannvelSword, physical, burst)
          .form(NumForm::two)
          .withBonus({[](const S& s) { return s.brenwync4On ? 25.0 : 0.0; }})});
  b.emplace_back("morvath", std::vector<ItemDesc>{
      line("Vorgannis DMG", &S::morvathVorgannisDMG, geo, burst).withTerm({&S::morvathqHPratio, hp})});
  b.emplace_back("quessa", std::vector<ItemDesc>{
      line("Great Hidden Art:Fuvren Oskadrel DMG", &S::quessaFuvrenOskadrelDMG, electro, burst),
      line("Fuvren Thunderbolt DMG", &S::quessaFuvrenThunderboltDMG, electro, burst)});
  b.emplace_back("marrek", std::vector<ItemDesc>{
      TileDesc({line("Pellanquin DMG", &S::marrekPellanquinDMG, hydro, burst).amplify(vaporize)})});
  b.emplace_back("pipsa", std::vector<ItemDesc>{TileDesc(
      {line("Furnivane Damage", &S::pipsaFurnivaneDMG, pyro, burst).amplify(vaporize)},
      {line("Furnivane 1hit Swing Damage", &S::pipsaFurnivane1hitSwingDMG, pyro, burst).amplify(vaporize),
       line("Furnivane 2hit Swing Damage", &S::pipsaFurnivane2hitSwingDMG, pyro, burst).amplify(vaporize),
       line("Furnivane 3hit Swing Damage", &S::pipsaFurnivane3hitSwingDMG, pyro, burst).amplify(vaporize)})});
  b.emplace_back("loranth", std::vector<ItemDesc>{
      TileDesc({line("Lanvesse Sword:Pellavorn rain sword Damage", &S::loranthLanvesseSwordPellavornDMG, hydro, burst)
                    .amplify(vaporize)})});
  b.emplace_back("siraven", std::vector<ItemDesc>{
      TileDesc({line("Cassiveldt Damage", &S::siravenCassiveldtDMG, hydro, burst, hp).amplify(vaporize)}),
      GapDesc(10),
      TileDesc({damageLine(ratio("Marquelle Damage", &S::siravenMarquelleDMG, "% × 3)"), {{&S::siravenMarquelleDMG, hp}},
                           hydro, burst)
                    .amplify(vaporize)}),
      GapDesc(10),
      TileDesc({damageLine(fixedTitle("Addtional Marquelle Damage", ":(14%)"), {{14.0, hp}}, hydro, burst)
                    .when(&S::siravenc2On)
                    .amplify(vaporize)})});

  // ---- brunov to lommen ----
  b.emplace_back("brunov", std::vector<ItemDesc>{
      TileDesc({line("Karvelion Melee Damage", &S::brunovKarvelionMeleeDMG, hydro, burst).amplify(vaporize)}),
      GapDesc(10),
      TileDesc({line("Karvelion Ranged Damage", &S::brunovKarvelionRangedDMG, hydro, burst).amplify(vaporize)}),
      GapDesc(10),
      TileDesc({line("Marrosk Blast Damage", &S::brunovMarroskBlastDMG, hydro, burst).amplify(vaporize)})});
  b.emplace_back("dovrasi", std::vector<ItemDesc>{
      line("Lisvandre", &S::dovrasiLisvandreDMG, hydro, burst, hp),
      scaledValueRowLine(numLabel("HP Regeneration Per Hit", &S::dovrasiqHeal, NumForm::one, ":(", ")"),
                         &S::dovrasiqHeal, kHealGreen)
          .gap(0)});
  b.emplace_back("tamsel", std::vector<ItemDesc>{
      damageLine(ratio("Kestrovar Shaft DMG", &S::tamselKestrovarShaftDMG, "% * 6)"),
                 {{&S::tamselKestrovarShaftDMG, atk}}, dendro, burst),
      damageLine(ratio("Secondary Kestrovar Shaft DMG", &S::tamselSecondaryKestrovarShaftDMG, "% * 6)"),
                 {{&S::tamselSecondaryKestrovarShaftDMG, atk}}, dendro, burst)
          .gap(0)});
  {
    auto sennali = [](std::string_view key, double S::*v) {
      return TileDesc({damageLine(ratio(key, v, "%HP)"), {{v, hp}}, hydro, burst)
                           .withBonus({[](const S& s) { return s.sennalic4On ? 50.0 : 0.0; }})
                           .amplify(vaporize)});
    };
    b.emplace_back("sennali", std::vector<ItemDesc>{sennali("Dance of Kormessa DMG", &S::sennaliDanceofKormessaDMG),
                                                    sennali("Eskalune DMG", &S::sennaliEskaluneDMG)});
  }
  b.emplace_back("strevia", std::vector<ItemDesc>{
      TileDesc({loopLine(keyLabel("Vendrassil whole DMG", ":"), streviaBurstHits(), electro, burst)},
               {line("Vendrassil First Attack DMG", &S::streviaVendrassilFirstAttackDMG, electro, burst),
                line("Vendrassil Consecutive Slash DMG", &S::streviaVendrassilConsecutiveSlashDMG, electro, burst),
                line("Vendrassil Last Attack DMG", &S::streviaVendrassilLastAttackDMG, electro, burst)},
               true),
      GapDesc(10)});
  b.emplace_back("orzella", std::vector<ItemDesc>{
      line("Brakmorrow DMG", &S::orzellaBrakmorrowDMG, electro, burst),
      damageLine(fixedTitle("Additional DMG", ":(222%)"), {{222.0, atk}}, electro, burst).when(&S::orzellac4On)});
  b.emplace_back("kestrin", std::vector<ItemDesc>{
      damageLine(ratio("Bellamorn: Fivefold Rite DMG", &S::kestrinBellamornFivefoldRiteDMG, "% ×5)"),
                 {{&S::kestrinBellamornFivefoldRiteDMG, atk}}, anemo, burst)
          .withBonus({&kestrinBurstBonus})});
  b.emplace_back("zerevan", std::vector<ItemDesc>{
      damageLine(partsLabel({K("Quorindel Single Instance DMG"), L(":("), N(&S::zerevanQuorindelInstanceATKDMG),
                             L("%ATK + "), N(&S::zerevanQuorindelInstanceEMDMG), L("%)")}),
                 {{&S::zerevanQuorindelInstanceATKDMG, atk}, {&S::zerevanQuorindelInstanceEMDMG, em}}, dendro, burst)
          .withBonus({&zerevanMasteryBonus}),
      loopLine(keyLabel("Quorindel whole DMG", ":"), zerevanBurstHits(), dendro, burst)
          .when([](const S& s) { return zerevanBurstInstances(s) > 0; })});
  {
    auto karveth = [](std::string_view key, double S::*a, double S::*h) {
      return TileDesc({damageLine(partsLabel({K(key), L(":("), N(a), L("%ATK + "), N(h), L("%HP)")}),
                                  {{a, atk}, {h, hp}, {&karvethC1Burst, hp}}, pyro, burst)
                           .critRate(&karvethBurstCritRate)
                           .critDamage(&karvethBurstCritDamage)
                           .amplify(vaporize)
                           .amplify(melt)})
          .topGap(10);
    };
    b.emplace_back("karveth", std::vector<ItemDesc>{
        karveth("Dravossa: Ursavel DMG", &S::karvethUrsavelATKDMG, &S::karvethUrsavelHPBonus),
        karveth("Dravossa: Moskaruun DMG", &S::karvethMoskaruunATKDMG, &S::karvethMoskaruunHPBonus)});
  }
  b.emplace_back("tarvanne", std::vector<ItemDesc>{
      line("Breskalon Burst DMG", &S::tarvanneBreskalonBurstDMG, geo, burst),
      line("Breskalon Skill DMG", &S::tarvanneBreskalonSkillDMG, geo, burst).gap(0)});
  b.emplace_back("adrissa", std::vector<ItemDesc>{
      line("Tirrowen Burst DMG", &S::adrissaTirrowenBurstDMG, anemo, burst),
      line("Tirrowen Field DMG", &S::adrissaTirrowenFieldDMG, anemo, burst),
      amountLine("Field Activation Healing",
               [](const S& s) {
                 return healAmount(s, s.adrissaFieldActivationHealing, s.finalATK, s.adrissaFieldActivationHealingFix);
               },
               &S::adrissaFieldActivationHealing, "%ATK+", &S::adrissaFieldActivationHealingFix, kHealGreen),
      amountLine("Field Continuous Regeneration",
               [](const S& s) {
                 return healAmount(s, s.adrissaContinuousRegeneration, s.finalATK,
                                   s.adrissaContinuousRegenerationFix);
               },
               &S::adrissaContinuousRegeneration, "%ATK+", &S::adrissaContinuousRegenerationFix, kHealGreen)});
  b.emplace_back("lommen", std::vector<ItemDesc>{
      damageLine(partsLabel({K("Nerrowin DMG"), L(":("), N(&S::lommenNerrowinDMG), L("%"),
                             L("+8%HP").when(&S::lommenc6On), L(")")}),
                 {{&S::lommenNerrowinDMG, atk}, {[](const S& s) { return s.lommenc6On ? 8.0 : 0.0; }, hp}}, dendro,
                 burst),
      amountLine("Perridane Healing",
               [](const S& s) { return healAmount(s, s.lommenPerridaneHealing, s.finalHP, s.lommenPerridaneHealingFix); },
               &S::lommenPerridaneHealing, "%HP+", &S::lommenPerridaneHealingFix, kHealGreen),
      amountLine("Perridane Absorption",
               [](const S& s) {
                 return shieldAmount(s.lommenPerridaneAbsorption, s.finalHP, s.lommenPerridaneAbsorptionFix);
               },
               &S::lommenPerridaneAbsorption, "%HP+", &S::lommenPerridaneAbsorptionFix, kGreyDark)
          .gap(0)});
  b.emplace_back("diy", std::vector<ItemDesc>{
      diyTile("Elemental Burst Damage", &S::manualelementalburst, AttackType::burst)});
  return b;
}

}  // namespace

const PanelDesc& burstPanel() {
  static const PanelDesc panel("Elemental Burst Panel", burstBlocks(), &hasBurstCard);
  return panel;
}

}  // namespace qm
