// The "Character" tile: the reaction chips, then the talent and the
// constellation blocks of every character, in page order.
#include <algorithm>

#include "calc/options.h"
#include "calc/statpanels.h"

namespace qm::opt {

namespace {

using S = CalcState;
using C = CharacterId;
constexpr NumForm kOne = NumForm::one;
constexpr NumForm kWhole = NumForm::whole;
constexpr NumForm kTwo = NumForm::twoFixed;
const Gap gap{10};

// A line of one control.
Line one(Control c) { return line({std::move(c)}); }

// ---- Values shown in chip texts -------------------------------------------------

// Talvessa's burst: ER above 100 as Electro DMG, 0.4 per point.
double pallavineElectro(const S& s) { return (s.finalER - 100) * 0.4; }
// Bellanth cores: 0.9 % per 100 HP above 30,000, at most 400.
double bellanthCoreBonus(const S& s) {
  return s.finalHP <= 30000 ? 0.0 : std::min(0.009 * (s.finalHP - 30000), 400.0);
}
// A quarter of the party's highest EM while both of faylinne's toggles are on.
double orravailShare(const S& s) {
  // Capping before the whole-number text rounds gives the same as after: the cap is whole.
  if (!s.faylinneqOn || !s.faylinnetalent1On) return 0.0;
  return std::min(0.25 * s.teamhighestEM, 250.0);
}
double thallomereDmg(const S& s) { return s.finalEM <= 200 ? 0.0 : std::min(0.1 * (s.finalEM - 200), 80.0); }
double thallomereCr(const S& s) { return s.finalEM <= 200 ? 0.0 : std::min(0.03 * (s.finalEM - 200), 24.0); }
double olmveridanBloom(const S& s) { return s.finalHP >= 50000 ? 100.0 : 2 * s.finalHP / 1000; }
double olmveridanCatalyze(const S& s) { return s.finalHP >= 50000 ? 40.0 : 0.8 * s.finalHP / 1000; }

// ---- Slider ranges that follow a constellation ----------------------------------

Range kirravelRange(const S& s) { return s.quessac2On ? Range{2, 4, 2} : Range{1, 3, 2}; }
Range talviqueRange(const S& s) { return s.marrekc2On ? Range{0, 5, 5} : Range{0, 4, 4}; }

// A labelled slider: tr(key) + ": " + the variable.
Control stackSlider(std::string_view key, int S::*v, Range r) {
  return slider({K(key), L(": "), N(v)}, v, r);
}

Section makeReactions() {
  Section sec;
  sec.id = "reactions";
  sec.select = Select::always;
  sec.entries.emplace_back(
      Block(std::vector<Row>{line({toggleChip({K("Aggravate On")}, &S::aggravateOn)
                                       .when([](const S& s) { return panels::showsAggravateChip(s.character); }),
                                   toggleChip({K("Spread On")}, &S::spreadOn)
                                       .when([](const S& s) { return panels::showsSpreadChip(s.character); })})}));
  return sec;
}

Section makeTalents() {
  Section sec;
  sec.id = "talents";
  sec.headerKey = "Talents";
  auto& e = sec.entries;
  e.emplace_back(Block(C::tervane, {line({toggleChip({K("Tessalune: CRIT Rate + 20%")}, &S::tervanetalent1On),
                                         toggleChip({K("Quenvarda: Cryo DMG + 20%")}, &S::tervanetalent4On)})}));
  e.emplace_back(Block(C::callisra,
      {one(slider({K("Jestramel:2% pyro per stack")}, &S::callisratalent1stack, {0, 10, 10}).sized(150))}));
  e.emplace_back(Block(C::sivette, {line({toggleChip({K("Kestavi: Cryo Infusion")}, &S::sivetteInfusionOn),
                                         toggleChip({K("Shalmorren:Normal & Charged Atk DMG +30%")},
                                                    &S::sivettetalent1On),
                                         toggleChip({K("Shivarell:Cryo DMG +18%")}, &S::sivettetalent4On)})}));
  e.emplace_back(Block(C::talvessa,
      {one(displayChip({K("Pallavine:Varanthe Energy restoration +"), N(&S::talvessaqenergyrestore, kOne), L("%("),
                        N(&S::talvessaqenergyrestorefinal, kOne), K(") & Electro DMG +"),
                        N(pallavineElectro, kOne), L("%")})),
       one(stackSlider("Resolve Stack", &S::talvessaResolvestack, {0, 60, 60}))}));
  e.emplace_back(Block(C::velnira, {line({toggleChip({K("Corravine:When HP is less than 50%, Pyro DMG +33%")},
                                                    &S::lowHPOn),
                                         toggleChip({K("Ivoressa:ATK increase based on Max HP")}, &S::velniraeOn)})}));
  // Brenwyn's two pieces stand around a gap that is there for every character.
  e.emplace_back(Block(C::brenwyn, {one(toggleChip({K("Toskavel1: Physical RES & Cyro RES - "),
                                                   N(&S::brenwynSkelluneRESDecrease), L("%")},
                                                  &S::brenwyneresdebuffOn)
                                           .tip({K("Toskavel1: Physical RES & Cyro RES - ")}))}));
  e.emplace_back(gap);
  e.emplace_back(Block(C::brenwyn,
      {line({toggleChip({K("Toskavel2: Increase resistance & DEF + "),
                         N([](const S& s) { return 30.0 * s.brenwynToskavelstack; }, kWhole), L("%")},
                        &S::brenwynToskavelOn)
                 .tip({K("Toskavel2: Increase resistance & DEF + ")}),
             stackSlider("Toskavel Stack", &S::brenwynToskavelstack, {1, 2, 30})}),
       one(stackSlider("Koldrevia Stack", &S::brenwynBrannvelstack, {0, 30, 30}))}));
  e.emplace_back(Block(C::gummel, {one(toggleChip({K("Varrowmont:Witness Gummel the Terrible")}, &S::gummelqOn)), gap,
                                  one(toggleChip({K("Tessikorn: Dorrak Skarnelt DMG increased by 35% of Gummel's DEF")},
                                                 &S::gummeltalent4On))}));
  e.emplace_back(Block(C::pellarn,
      {one(toggleChip({K("Malvorrane: Normal/Charged/Plunging Attack DMG + "), N(&S::pellarnMalvorraneDMGBonus), L("%")},
                      &S::pellarnqOn)),
       gap, one(displayChip({K("Drevaunt: DMG + "), N(&S::pellarntalent1DMGpercent), L("%")}, &S::pellarnqOn)), gap,
       line(choiceChips(&S::pellarntalent1DMGpercent, {5, 10, 15, 20, 25})), gap,
       one(displayChip({K("Tolvinaire: Skill DMG + "), N(&S::pellarntalent4DMGpercent), L("%")})), gap,
       line(choiceChips(&S::pellarntalent4DMGpercent, {0, 15, 30, 45})), gap}));
  e.emplace_back(Block(C::morvath,
      {one(toggleChip({K("Dunhallow:Enemy All res - 20%")}, &S::morvatheOn)), gap,
       line({toggleChip({K("Quivarel: When Dunhallow takes DMG + 5% Shield Strengh")}, &S::morvatheOn),
             stackSlider("Quivarel Stack", &S::morvathQuivarelstack, {1, 5, 30})}),
       gap, one(displayChip({K("Olmscarde: Morvath deals bonus DMG based on Max HP")}))}));
  e.emplace_back(Block(C::quessa, {one(displayChip({K("Ostrevine"), L(":"), K("Elemental Skill DMG"), L(" +"),
                                  N([](const S& s) { return 0.15 * s.finalEM; }, kOne), L("%")})),
                 gap, one(stackSlider("Kirravel LV", &S::quessaKirravellv, {1, 3, 2}).rangeFrom(kirravelRange))}));
  e.emplace_back(Block(C::marrek,
      {one(displayChip({K("Talvique:Moirevan DMG +"), N(&S::marrekTalviqueDMGBonus, kOne), K("% Max HP/Stack")})), gap,
       one(stackSlider("Talvique Stack", &S::marrekTalviquestack, {0, 4, 4}).rangeFrom(talviqueRange)), gap,
       one(toggleChip({K("Orbenel Art:Ombrisa:Chara within Normal ATK DMG +"),
                       N(&S::marrekOmbrisaNormalATKDMGBonus, kOne), L("%")},
                      &S::marrekqOn))}));
  e.emplace_back(Block(C::pipsa, {one(toggleChip({K("Scovinne:Picking up a fire pepper ATK + 10% for 10s")},
                                                &S::pipsatalent4On))}));
  e.emplace_back(Block(C::loranth, {one(toggleChip({K("Thessavel: Loranth gains 20% Hydro DMG Bonus")},
                                                  &S::loranthtalent4On))}));
  e.emplace_back(Block(C::siraven,
      {one(displayChip({K("Vespillon:When the party has 1/2/3/4 Elemental Types, Siraven's Max HP + 6%/12%/18%/30%")})),
       gap, one(dropdown({K("Party Elemental Types")}, &S::siraventalent1num, numberItems(1, 4)).sized(50)), gap,
       one(toggleChip({K("Tovarisse:As Marquelle is in play + 1% DMG at first, +3.5% DMG every second, up to 50% DMG")},
                      &S::siraventalent4On)),
       gap,
       one(slider({K("DMG Bonus"), L(": "), N(&S::siraventalent4DMGpercent), L("%")}, &S::siraventalent4second,
                  {0, 14, 14})
               .labelValue(&S::siraventalent4DMGpercent)
               .onTap(onSiravenSecondsChanged)),
       gap}));
  e.emplace_back(Block(C::dovrasi,
      {one(toggleChip({K("Lisvandre")}, &S::dovrasiqOn)), gap,
       one(toggleChip({K("Vossamere: during Lisvandre Normal and Charged Attack DMG Bonus increase based on 15% Healing Bonus")},
                      &S::dovrasiqOn))}));
  e.emplace_back(Block(C::tamsel,
      {one(toggleChip({K("Perrivant:EM +50")}, &S::tamseltalent1On)), gap,
       one(displayChip({K("Ambreveld: Charged Attack and Elemental Burst DMG Bonus increase based on 0.06% EM")}))}));
  e.emplace_back(Block(C::sennali, {one(toggleChip({K("Maurivelle:EM +100.Create Bellanth Cores")}, &S::sennalitalent1On)), gap,
                  one(toggleChip({K("Ilsomarre: Bellanth Cores DMG +"), N(bellanthCoreBonus, kOne), L("%")},
                                 &S::sennaliBellanthCoreOn))}));
  e.emplace_back(Block(C::vorhun,
      {one(toggleChip({K("Hallowed Rite: Garmossa")}, &S::vorhunqOn)), gap,
       one(toggleChip({K("Pyrrhalis: Veiled Rite: Vandrossel DMG +35% & fire Skellivar Bolts")}, &S::vorhuntalent1On)),
       gap,
       one(toggleChip({K("Kelmirath: Normal Attack DMG + 150%EM & Skellivar Bolts DMG + 250%EM")}, &S::vorhuntalent4On)),
       gap}));
  e.emplace_back(Block(C::faylinne,
      {centredLine({toggleChip({K("Mendrasil")}, &S::faylinneqOn),
                    dropdown({K("party Pyro Chara count"), L(":")}, &S::faylinneqpyrocount, numberItems(0, 2)).sized(50)}),
       gap,
       one(toggleChip({K("Orravail"), L(":"), K("EM"), L(" + "), N(orravailShare, kWhole)}, &S::faylinnetalent1On)),
       gap,
       centredLine({checkbox({K("use Faylinne's EM as Highest")}, &S::faylinnetalent1selfEMOn),
                    wholeField({K("party highest EM")}, &S::faylinnetalent1manualEM, 4).sized(100)}),
       gap,
       one(displayChip({K("Thallomere"), L(":"), K("Dunsvari Purification DMG"), L(" +"), N(thallomereDmg, kWhole),
                        L("% & "), K("Crit Rate"), L(" +"), N(thallomereCr, kOne), L("%")}))}));
  e.emplace_back(Block(C::strevia,
      {one(toggleChip({K("Ilvadrenn: Electro Infusion")}, &S::streviatalent1On)), gap,
       one(toggleChip({K("Merrovance"), L(": "), K("Crit Rate"), L(" +15% & "), K("Energy Recharge"), L(" +15%")},
                      &S::streviatalent4On)),
       gap}));
  e.emplace_back(Block(C::orzella,
      {one(toggleChip({K("Vantorrel: Hits Nyxet with charged Aim Shoot cause 152.7% of the arrow DMG")},
                      &S::orzellatalent1On)),
       gap,
       one(toggleChip({K("Skaldrine: Electro-related Elemental Reaction cause 80% ATK DMG")}, &S::orzellatalent4On)),
       gap}));
  e.emplace_back(Block(C::kestrin,
      {one(toggleChip({K("Pellacine"), L(": "), K("Pyro"), L("-"), K("ATK"), L(" +30%")}, &S::kestrinPyroOn)), gap,
       one(toggleChip({K("Pellacine"), L(": "), K("Cryo"), L("-"), K("Crit Rate"), L(" +20%")}, &S::kestrinCryoOn)),
       gap, one(toggleChip({K("Qavarine: cause 35% ATK wind arrow DMG ×4")}, &S::kestrintalent4On)), gap}));
  e.emplace_back(Block(C::zerevan,
      {one(stackSlider("Caldimir Number", &S::zerevanCaldimircount, {0, 3, 3})),
       one(toggleChip({K("Sollendry: Pellisand/Quorindel DMG +"),
                       N([](const S& s) { return std::min(0.1 * s.finalEM, 100.0); }, kOne), L("%")},
                      &S::zerevantalent4On)),
       gap}));
  e.emplace_back(Block(C::tarvanne, {one(toggleChip({K("Breskalon")}, &S::tarvanneqOn)), gap}));
  e.emplace_back(Block(C::adrissa,
      {one(toggleChip({K("Sellivar: Adrissa's Normal Attacks have a 50% chance to regenerate HP equal to 15% of Adrissa's ATK")},
                      &S::adrissatalent1On)),
       gap}));
  e.emplace_back(Block(C::lommen,
      {one(toggleChip({K("Lammarine"), L("1: "), K("Healing Bonus"), L("+20%")}, &S::lommentalent1On)
               .onTap(onLommenPassive1Toggled)),
       gap,
       one(toggleChip({K("Lammarine"), L("2: "), K("Dendro DMG"), L("+25%")}, &S::lommentalent1On2)
               .onTap(onLommenPassive2Toggled)),
       gap,
       one(toggleChip({K("Olmveridan"), L("1: "), K("Burning"), L(","), K("Bloom"), L(","), K("Hyperbloom"), L(","),
                       K("Burgeon"), K("DMG"), L(" +"), N(olmveridanBloom, kTwo), L("%")},
                      &S::olmveridanOn)),
       gap,
       one(toggleChip({K("Olmveridan"), L("2: "), K("Aggravate"), L(","), K("Spread"), K("DMG"), L(" +"),
                       N(olmveridanCatalyze, kTwo), L("%")},
                      &S::olmveridanOn))}));
  return sec;
}

Section makeConstellations() {
  Section sec;
  sec.id = "constellation";
  sec.headerKey = "Constellation";
  auto& e = sec.entries;
  e.emplace_back(Block(C::tervane, {one(toggleChip({K("Constellation1: Enemy Cryo Res -15%")}, &S::tervanec1On))}));
  e.emplace_back(Block(C::callisra, {one(toggleChip({K("Lanthraven: Pyro DMG +25%")}, &S::callisraLanthravenOn))}));
  e.emplace_back(Block(C::sivette, {line({toggleChip({K("Constellation4: Enemy DEF -30%")}, &S::sivettec4On),
                                         toggleChip({K("Constellation6: Charged Atk DMG +298%")}, &S::sivettec6On)})}));
  e.emplace_back(Block(C::talvessa, {one(toggleChip({K("Constellation2: Sorreval and Varanthe ignore 60% of opponents' DEF")},
                                                   &S::talvessac2On))}));
  e.emplace_back(Block(C::velnira, {line({toggleChip({K("Constellation2: Ruthmere DMG +10% Max HP")}, &S::velnirac2On),
                                         toggleChip({K("Constellation6: Crit Rate + 100%")}, &S::velnirac6On)})}));
  e.emplace_back(Block(C::brenwyn, {line({toggleChip({K("Constellation1: Physical DMG +30%")}, &S::brenwync1On),
                        toggleChip({K("Constellation4: Brannvel SwordsDMG +25% (enemy less than 50% HP)")},
                                   &S::brenwync4On)})}));
  e.emplace_back(Block(C::gummel, {one(toggleChip({K("Constellation6: Charged Attacks Crit DMG +70%")}, &S::gummelc6On))}));
  e.emplace_back(Block(C::quessa,
      {one(toggleChip({K("Constellation2: Kirravel increased to LV2 ~ LV4, range + 60%")}, &S::quessac2On)
               .onTap(onQuessaC2Toggled)),
       gap, one(toggleChip({K("Constellation4: When Kirravel hits, Electro DMG + 20% for 5s")}, &S::quessac4On)), gap,
       one(toggleChip({K("Constellation6: Kirravel ignore 60% DEF")}, &S::quessac6On))}));
  e.emplace_back(Block(C::marrek,
      {one(toggleChip({K("Constellation1: Moirevan DMG + 40% against enemies with 50%HP or less")}, &S::marrekc1On)),
       gap,
       one(toggleChip({K("Constellation2: Talvique Max Stack increase to 5.Max HP +50% when at least 3 Talvique Stacks")},
                      &S::marrekc2On)
               .onTap(onMarrekC2Toggled)),
       gap, one(toggleChip({K("Constellation6: 2 extra Moirevan, DMG based on 450% ATK")}, &S::marrekc6On))}));
  e.emplace_back(Block(C::pipsa,
      {one(toggleChip({K("Constellation1: Enemies hit by Pondro Attack Pyro RES - 15% for 6s")}, &S::pipsac1On)), gap,
       one(toggleChip({K("Constellation2: Last Normal Attack applies 75% ATK AoE Pyro DMG")}, &S::pipsac2On)), gap,
       one(toggleChip({K("Constellation6:For the duration of Furnivane all member + 15% Pyro DMG Bonus")},
                      &S::pipsac6On))}));
  e.emplace_back(Block(C::loranth,
      {one(toggleChip({K("Constellation2: sword rain - 15% Hydro RES for 4s")}, &S::loranthc2On)), gap,
       one(toggleChip({K("Constellation4:For the duration of Lanvesse Sword:Pellavorn, Lanvesse Sword:Shalvarro DMG + 50%")},
                      &S::loranthc4On))}));
  e.emplace_back(Block(C::siraven,
      {one(toggleChip({K("Constellation2: Marquelle fire an additional water arrow with 14% Max HP DMG")},
                      &S::siravenc2On)),
       gap, one(toggleChip({K("Constellation4: Every enemy marked by Threnvale + 10% HP. up to 40%")}, &S::siravenc4On)),
       gap, one(dropdown({K("Constellation4 Stack")}, &S::siravenc4stack, numberItems(1, 4)).sized(50)), gap,
       one(toggleChip({K("Constellation6: Mastermind state make Siraven's Normal Attacks be special Skevarro with 156% normal Skevarro DMG")},
                      &S::siravenc6On))}));
  e.emplace_back(Block(C::dovrasi,
      {one(toggleChip({K("Constellation1: During Lisvandre final Normal Attack will unleash a swimming fish as Hydro DMG with 30% of Max HP")},
                      &S::dovrasic1On)),
       gap,
       one(toggleChip({K("Constellation2: Gains Healing Bonuses when Healing character with 50% or less HP")},
                      &S::dovrasic2On)),
       gap,
       one(toggleChip({K("Constellation6: After heal character with 80% or less HP by Lisvandre Normal and Charged Attack, Hydro DMG Bonus + 40%")},
                      &S::dovrasic6On))}));
  e.emplace_back(Block(C::tamsel,
      {one(toggleChip({K("Constellation1: Tamsel's Charged Attack Crit Rate + 15%")}, &S::tamselc1On)), gap,
       one(toggleChip({K("Constellation2: When there are Enemies in Osterwin Field +20% Dendro DMG Bonus for 6s")},
                      &S::tamselc2On)),
       gap,
       one(toggleChip({K("Constellation4-1: When Ralvenn's Kestrovar Shaft unleashed, all members EM + 60 for 8s")},
                      &S::tamselc4On1)),
       gap,
       one(toggleChip({K("Constellation4-2: When Kestrovar Shaft triggers Burning,Bloom,Aggravate or spread reaction, EM + 60 and refresh buff duration")},
                      &S::tamselc4On2)),
       gap,
       one(toggleChip({K("Constellation6: Tannavel charing time - 0.9s & produce additional Ambrisol Arrow with 150% ATK DMG")},
                      &S::tamselc6On))}));
  e.emplace_back(Block(C::sennali,
      {one(toggleChip({K("Constellation1: Phalvine DMG + 65%")}, &S::sennalic1On)), gap,
       one(toggleChip({K("Constellation2: Hydro res - 35% & Dendro res - 35%")}, &S::sennalic2resOn)), gap,
       one(toggleChip({K("Constellation4: Dance of Kormessa DMG +50%")}, &S::sennalic4On)), gap,
       one(toggleChip({K("Constellation"), L("6: "), K("Crit Rate"), L(" +"),
                       N([](const S& s) { return std::min(s.finalHP * 0.0006, 30.0); }, kOne), L("% & "),
                       K("Crit Damage"), L(" +"),
                       N([](const S& s) { return std::min(s.finalHP * 0.0012, 60.0); }, kOne), L("%")},
                      &S::sennalic6On))}));
  e.emplace_back(Block(C::vorhun,
      {one(toggleChip({K("Constellation"), L("2:"), K("Electro Damage"), L(" + "),
                       N([](const S& s) { return 10.0 * s.vorhunc2stack; }, kWhole), L("%")},
                      &S::vorhunc2On)),
       gap, line(choiceChips(&S::vorhunc2stack, {1, 2, 3, 4, 5}))}));
  e.emplace_back(Block(C::faylinne,
      {centredLine({toggleChip({K("Constellation2-1: Burning,Bloom,Hyperbloom,Burgeon Reaction DMG can score CRIT Hits by 20%CR,100%CD")},
                               &S::faylinneconstellation2On2)}),
       gap,
       centredLine({toggleChip({K("Constellation2-2: Enemy affected by Quicken,Aggravate,Spread,DEF -30%")},
                               &S::faylinneconstellation2On1)}),
       gap,
       centredLine({toggleChip({K("Constellation4: Faylinne’s EM +"),
                                N([](const S& s) { return 20.0 * s.faylinnec4num + 80; }, kWhole)},
                               &S::faylinnec4On)}),
       gap,
       centredLine({dropdown({K("Seeds of Vrisholm count"), L(":")}, &S::faylinnec4num, numberItems(1, 4)).sized(50)}),
       gap, gap,
       centredLine({toggleChip({K("Constellation6: Normal or Charged Attacks unleash Dunsvari Purification: Noumbrel")},
                               &S::faylinnec6On)})}));
  e.emplace_back(gap);  // after faylinne's place, for every character
  e.emplace_back(Block(C::strevia,
      {one(toggleChip({K("Constellation1: Orriskal cause 50% ATK AoE Electro DMG")}, &S::streviac1On)), gap,
       one(toggleChip({K("Constellation"), L("4: "), K("ATK"), L(" +25%")}, &S::streviac4On)), gap,
       one(toggleChip({K("Constellation"), L("6: "), K("Electro Damage"), L(" +"),
                       N([](const S& s) { return 6.0 * s.streviac6stack; }, kWhole), L("%")},
                      &S::streviac6On)),
       gap, line(choiceChips(&S::streviac6stack, {1, 2, 3})), gap}));
  e.emplace_back(Block(C::orzella,
      {one(toggleChip({K("Constellation1: Nightwing eyes joint attack with 22% ATK")}, &S::orzellac1On)), gap,
       one(toggleChip({K("Constellation2: Additional Nyxet’s Summoning DMG with 200% ATK")}, &S::orzellac2On)), gap,
       one(toggleChip({K("Constellation4: Additional Ebrovanne DMG with 222% ATK")}, &S::orzellac4On)), gap,
       one(toggleChip({K("Constellation6: Nyxet’s Joint attack with 30% ATK")}, &S::orzellac6On)), gap}));
  e.emplace_back(Block(C::kestrin,
      {one(toggleChip({K("Constellation1: Wind Arrow cause additional damage with 25% ATK")}, &S::kestrinc1On)), gap,
       one(toggleChip({K("Constellation2: Bellamorn: Fivefold Rite DMG +"),
                       N([](const S& s) { return 4.0 * s.kestrinc2stack; }, kWhole), L("%")},
                      &S::kestrinc2On)),
       gap, one(stackSlider("Stack", &S::kestrinc2stack, {0, 50, 50})), gap,
       one(toggleChip({K("Constellation6: Skivvar: Malverre cause additional DMG with 40% ATK")}, &S::kestrinc6On)),
       gap}));
  e.emplace_back(Block(C::zerevan,
      {one(toggleChip({K("Constellation"), L("2: "), K("EM"), L("+"),
                       N([](const S& s) { return 50.0 * s.zerevanc2stack; }, kWhole)},
                      &S::zerevanc2On)),
       gap, line(choiceChips(&S::zerevanc2stack, {1, 2, 3, 4})), gap,
       one(toggleChip({K("Constellation"), L("4: "), K("Dendro DMG"), L("+"),
                       N([](const S& s) { return 10.0 * s.zerevanc4stack; }, kWhole), L("%")},
                      &S::zerevanc4On)),
       gap, line(choiceChips(&S::zerevanc4stack, {1, 2, 3})), gap,
       one(toggleChip({K("Constellation"), L("6: "), K("Crit Rate"), L(" +10% & "), K("Crit Damage"), L(" +70%")},
                      &S::zerevanc6On)),
       gap}));
  e.emplace_back(Block(C::karveth,
      {one(toggleChip({K("Constellation"), L("1: "), K("HP"), L(" +20% & "), K("Skarvessa DMG"), L(" +3.6"),
                       K("% of Max HP"), L(" & "), K("Dravossa DMG"), L(" +6"), K("% of Max HP")},
                      &S::karvethc1On)),
       gap, one(toggleChip({K("Constellation"), L("2: "), K("Skarvessa:Field DMG"), L(" +50%")}, &S::karvethc2On)),
       gap,
       one(toggleChip({K("Constellation"), L("6: "), K("Dravossa"), K("Crit Rate"), L(" +10% & "), K("Crit Damage"),
                       L(" +"), N([](const S& s) { return 15.0 * s.karvethc6stack; }, kWhole), L("%")},
                      &S::karvethc6On)),
       gap, line(choiceChips(&S::karvethc6stack, {1, 2, 3, 4})), gap}));
  e.emplace_back(Block(C::tarvanne,
      {one(toggleChip({K("Constellation"), L("2: "), K("Charged Attack DMG"), L(" +15%")}, &S::tarvannec2On)), gap,
       one(toggleChip({K("Constellation"), L("4: "), K("Addtional 400%ATK DMG when Ghelvarin destroyed")},
                      &S::tarvannec4On)),
       gap,
       one(toggleChip({K("Constellation"), L("6: "), K("Breskalon addtionally increases ATK be 50%DEF")},
                      &S::tarvannec6On)),
       gap}));
  e.emplace_back(Block(C::adrissa,
      {one(toggleChip({K("Constellation"), L("1: "), K("Ostrellin DMG"), L(" +40%")}, &S::adrissac1On)), gap,
       one(toggleChip({K("Constellation"), L("4: "), K("Enemies Anemo RES"), L(" -40%")}, &S::adrissac4resOn)), gap}));
  e.emplace_back(Block(C::lommen,
      {one(toggleChip({K("Constellation"), L("2: "), K("Fillavren: Splice")}, &S::lommenc2On)), gap,
       one(toggleChip({K("Constellation"), L("4: "), K("EM"), L(" +80")}, &S::lommenc4On)), gap,
       one(toggleChip({K("Constellation"), L("6: "), K("Nerrowin DMG"), L(" +8%"), K("HP")}, &S::lommenc6On)), gap}));
  return sec;
}

}  // namespace

const Section& reactionSection() {
  static const Section s = makeReactions();
  return s;
}

const Section& talentSection() {
  static const Section s = makeTalents();
  return s;
}

const Section& constellationSection() {
  static const Section s = makeConstellations();
  return s;
}

const std::vector<TileDef>& optionTiles() {
  static const std::vector<TileDef> tiles = {
      {"Character", {&reactionSection(), &talentSection(), &constellationSection()}},
      {"Weapon", {&weaponSection()}},
      {"Artifact", {&artifactSection()}},
      {"Usual Buffs", {&resonanceSection(), &partyBuffSection(), &weaponBuffSection()}},
      {"Manual Adjusts", {&manualSection()}},
      {"diy", {&customRatioSection()}, [](const CalcState& s) { return s.character == name(CharacterId::diy); }},
  };
  return tiles;
}

}  // namespace qm::opt
