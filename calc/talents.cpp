// Talent tables and the talent step: the selected character's talent values at
// its three talent levels.
#include "calc/talents.h"

#include <cstddef>

#include "calc/engine_steps.h"
#include "calc/talents_data.h"

namespace qm {

using talentdata::TalentRow;
using talentdata::TalentTable;

namespace {

constexpr int clampLevel(int level) { return level < 1 ? 1 : (level > 15 ? 15 : level); }

constexpr double at(const TalentRow& row, int level) { return row.values[clampLevel(level) - 1]; }

const TalentTable* findTable(std::string_view character) {
  for (const TalentTable& t : talentdata::talentTables)
    if (t.character == character) return &t;
  return nullptr;
}

// Compile-time lookups: a key missing from its table does not compile.
template <std::size_t N>
consteval bool has(const TalentRow (&table)[N], std::string_view key) {
  for (const TalentRow& r : table)
    if (r.key == key) return true;
  return false;
}

template <std::size_t N>
consteval const TalentRow& row(const TalentRow (&table)[N], std::string_view key) {
  for (const TalentRow& r : table)
    if (r.key == key) return r;
  throw "no such talent entry";
}

// The three talent levels of a run.
struct Levels {
  int na, e, q;
};

// The shared normal-attack values a table has, each at the Normal Attack level.
template <const auto& T>
void sharedHits(CalcState& s, int na) {
  s.ratio1hitDMG = at(row(T, "1hitDMG"), na);
  s.ratio2hitDMG = at(row(T, "2hitDMG"), na);
  s.ratio3hitDMG = at(row(T, "3hitDMG"), na);
  if constexpr (has(T, "4hitDMG")) s.ratio4hitDMG = at(row(T, "4hitDMG"), na);
  if constexpr (has(T, "5hitDMG")) s.ratio5hitDMG = at(row(T, "5hitDMG"), na);
  if constexpr (has(T, "6hitDMG")) s.ratio6hitDMG = at(row(T, "6hitDMG"), na);
  if constexpr (has(T, "AimShootDMG")) s.ratioAimShootDMG = at(row(T, "AimShootDMG"), na);
  if constexpr (has(T, "ChargedAttackDMG")) s.ratioChargedAttackDMG = at(row(T, "ChargedAttackDMG"), na);
  if constexpr (has(T, "ChargedAttackCyclicDMG"))
    s.ratioChargedAttackCyclicDMG = at(row(T, "ChargedAttackCyclicDMG"), na);
  if constexpr (has(T, "ChargedAttackFinalDMG"))
    s.ratioChargedAttackFinalDMG = at(row(T, "ChargedAttackFinalDMG"), na);
  s.ratioPlungeDMG = at(row(T, "PlungeDMG"), na);
  s.ratioLPlungeDMG = at(row(T, "LPlungeDMG"), na);
  s.ratioHPlungeDMG = at(row(T, "HPlungeDMG"), na);
}

using namespace talentdata;

void callisra(CalcState& s, Levels l) {
  constexpr const auto& t = callisratalents;
  sharedHits<callisratalents>(s, l.na);
  s.callisraChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.callisraLoskavarDMG = at(row(t, "LoskavarDMG"), l.na);
  s.callisraDorriselBonus = at(row(t, "Dorrisel Bonus"), l.e);
  s.callisraZolvarrenDMG = at(row(t, "Zolvarren DMG"), l.q);
  s.callisraCalivarreDMG = at(row(t, "Calivarre DMG"), l.q);
}

void tervane(CalcState& s, Levels l) {
  constexpr const auto& t = tervanetalents;
  sharedHits<tervanetalents>(s, l.na);
  s.tervaneChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.tervaneGlissaraArrowDMG = at(row(t, "Glissara Arrow DMG"), l.na);
  s.tervaneGlissaraArrowBloomDMG = at(row(t, "Glissara Arrow Bloom DMG"), l.na);
  s.tervaneTrailOfTheSarrowinDMG = at(row(t, "Trail of the Sarrowin DMG"), l.e);
  s.tervaneTrailOfTheSarrowinHP = at(row(t, "Trail of the Sarrowin HP"), l.e);
  s.tervaneIlmarrowDMG = at(row(t, "Ilmarrow DMG"), l.q);
}

void sivette(CalcState& s, Levels l) {
  constexpr const auto& t = sivettetalents;
  sharedHits<sivettetalents>(s, l.na);
  s.sivetteOrbenelArtKestaviDMG = at(row(t, "Orbenel Art: Kestavi DMG"), l.e);
  s.sivetteOrbenelArtDrevanniCuttingDMG = at(row(t, "Orbenel Art: Drevanni(Cutting) DMG"), l.q);
  s.sivetteOrbenelArtDrevanniBloomDMG = at(row(t, "Orbenel Art: Drevanni(Bloom) DMG"), l.q);
}

void talvessa(CalcState& s, Levels l) {
  constexpr const auto& t = talvessatalents;
  sharedHits<talvessatalents>(s, l.na);
  s.talvessaSolthrane = at(row(t, "solthrane"), l.e);
  s.talvessaSolthranebuff = at(row(t, "solthranebuff"), l.e);
  s.talvessaSolthraneco = at(row(t, "solthraneco"), l.e);
  s.talvessaHiddenArtKaldevornSorrevalDMG = at(row(t, "Hidden Art: Kaldevorn Sorreval DMG"), l.q);
  s.talvessaHiddenArtKaldevorn1hitDMG = at(row(t, "Hidden Art: Kaldevorn 1hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn2hitDMG = at(row(t, "Hidden Art: Kaldevorn 2hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn3hitDMG = at(row(t, "Hidden Art: Kaldevorn 3hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn4hitDMG = at(row(t, "Hidden Art: Kaldevorn 4hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn5hitDMG = at(row(t, "Hidden Art: Kaldevorn 5hitDMG"), l.q);
  s.talvessaHiddenArtKaldevornChargedAttackDMG = at(row(t, "Hidden Art: Kaldevorn ChargedAttackDMG"), l.q);
  s.talvessaHiddenArtKaldevornPlungeDMG = at(row(t, "Hidden Art: Kaldevorn PlungeDMG"), l.q);
  s.talvessaHiddenArtKaldevornLPlungeDMG = at(row(t, "Hidden Art: Kaldevorn LPlungeDMG"), l.q);
  s.talvessaHiddenArtKaldevornHPlungeDMG = at(row(t, "Hidden Art: Kaldevorn HPlungeDMG"), l.q);
  s.talvessaResolveBonusInit = at(row(t, "Resolve Bonus Init"), l.q);
  s.talvessaResolveBonus = at(row(t, "Resolve Bonus"), l.q);
  s.talvessaVarantheEnergyRestoration = at(row(t, "Varanthe Energy Restoration"), l.q);
}

void velnira(CalcState& s, Levels l) {
  constexpr const auto& t = velniratalents;
  sharedHits<velniratalents>(s, l.na);
  s.velniraRuthmereDMG = at(row(t, "Ruthmere DMG"), l.e);
  s.velniraCandravalDMG = at(row(t, "Candraval DMG"), l.q);
  s.velniraCandravalLowHPDMG = at(row(t, "Candraval Low HP DMG"), l.q);
}

void brenwyn(CalcState& s, Levels l) {
  constexpr const auto& t = brenwyntalents;
  sharedHits<brenwyntalents>(s, l.na);
  // This table names its cyclic charged attack "Spinning".
  s.ratioChargedAttackCyclicDMG = at(row(t, "ChargedAttackSpinningDMG"), l.na);
  s.brenwynSkellunePressDMG = at(row(t, "Skellune Press DMG"), l.e);
  s.brenwynSkelluneHoldDMG = at(row(t, "Skellune Hold DMG"), l.e);
  s.brenwynTiskavereDMG = at(row(t, "Tiskavere DMG"), l.e);
  s.brenwynSkelluneRESDecrease = at(row(t, "Skellune RES Decrease"), l.e);
  s.brenwynKoldreviaDMG = at(row(t, "Koldrevia DMG"), l.q);
  s.brenwynBrannvelSwordBaseDMG = at(row(t, "Brannvel Sword Base DMG"), l.q);
  s.brenwynBrannvelSwordPerStackDMG = at(row(t, "Brannvel Sword Per Stack DMG"), l.q);
}

// The burst's DEF-to-ATK share is written by the early lookups only.
void gummel(CalcState& s, Levels l) {
  constexpr const auto& t = gummeltalents;
  sharedHits<gummeltalents>(s, l.na);
  s.gummelDorrakSkarneltComboSlashDMG = at(row(t, "Dorrak Skarnelt Combo Slash DMG"), l.na);
  s.gummelDorrakSkarneltFinalSlashDMG = at(row(t, "Dorrak Skarnelt Final Slash DMG"), l.na);
  s.gummelDavrellinSlashDMG = at(row(t, "Davrellin Slash DMG"), l.na);
  s.gummelBovarrekRuddhornBurstDMG = at(row(t, "Bovarrek:Ruddhorn Burst DMG"), l.e);
}

void pellarn(CalcState& s, Levels l) {
  sharedHits<pellarntalents>(s, l.na);
  s.pellarnVessantheDMG = at(row(pellarntalents, "Vessanthe DMG"), l.e);
}

void morvath(CalcState& s, Levels l) {
  constexpr const auto& t = morvathtalents;
  sharedHits<morvathtalents>(s, l.na);
  s.morvathKervalithPressDMG = at(row(t, "Kervalith Press DMG"), l.e);
  s.morvathKervalithHoldDMG = at(row(t, "Kervalith Hold DMG"), l.e);
  s.morvathResonanceDMG = at(row(t, "Resonance DMG"), l.e);
  s.morvathShieldBaseAbsorption = at(row(t, "Shield Base Absorption"), l.e);
  s.morvathAdditionalShieldAbsorption = at(row(t, "Additional Shield Absorption"), l.e);
  s.morvathVorgannisDMG = at(row(t, "Vorgannis DMG"), l.q);
}

void quessa(CalcState& s, Levels l) {
  constexpr const auto& t = quessatalents;
  sharedHits<quessatalents>(s, l.na);
  // The key is "Kirravel LV<n> DMG"; the slider gives n = 1..4, and a loaded
  // value outside that range reads the nearest level.
  static constexpr const TalentRow* kirravel[] = {
      &row(t, "Kirravel LV1 DMG"), &row(t, "Kirravel LV2 DMG"),
      &row(t, "Kirravel LV3 DMG"), &row(t, "Kirravel LV4 DMG")};
  const int n = s.quessaKirravellv < 1 ? 1 : (s.quessaKirravellv > 4 ? 4 : s.quessaKirravellv);
  s.quessaKirravelDMG = at(*kirravel[n - 1], l.e);
  s.quessaFuvrenOskadrelDMG = at(row(t, "Fuvren Oskadrel DMG"), l.q);
  s.quessaFuvrenThunderboltDMG = at(row(t, "Fuvren Thunderbolt DMG"), l.q);
}

// The skill's HP share and the burst's normal-attack bonus are written by the
// early lookups only.
void marrek(CalcState& s, Levels l) {
  constexpr const auto& t = marrektalents;
  sharedHits<marrektalents>(s, l.na);
  s.marrekMoirevan1hitDMG = at(row(t, "Moirevan 1hit DMG"), l.e);
  s.marrekMoirevan2hitDMG = at(row(t, "Moirevan 2hit DMG"), l.e);
  s.marrekMoirevan3hitDMG = at(row(t, "Moirevan 3hit DMG"), l.e);
  s.marrekSaphrennaDMG = at(row(t, "Saphrenna DMG"), l.e);
  s.marrekPellanquinDMG = at(row(t, "Pellanquin DMG"), l.q);
}

void pipsa(CalcState& s, Levels l) {
  constexpr const auto& t = pipsatalents;
  sharedHits<pipsatalents>(s, l.na);
  s.pipsaPondroAttackDMG = at(row(t, "Pondro Attack DMG"), l.e);
  s.pipsaFurnivane1hitSwingDMG = at(row(t, "Furnivane 1hit Swing DMG"), l.q);
  s.pipsaFurnivane2hitSwingDMG = at(row(t, "Furnivane 2hit Swing DMG"), l.q);
  s.pipsaFurnivane3hitSwingDMG = at(row(t, "Furnivane 3hit Swing DMG"), l.q);
  s.pipsaFurnivaneDMG = at(row(t, "Furnivane DMG"), l.q);
}

void loranth(CalcState& s, Levels l) {
  constexpr const auto& t = loranthtalents;
  sharedHits<loranthtalents>(s, l.na);
  s.loranthLanvesseSwordShalvarro1hitDMG = at(row(t, "Lanvesse Sword:Shalvarro 1hit DMG"), l.e);
  s.loranthLanvesseSwordShalvarro2hitDMG = at(row(t, "Lanvesse Sword:Shalvarro 2hit DMG"), l.e);
  s.loranthLanvesseSwordPellavornDMG = at(row(t, "Lanvesse Sword:Pellavorn DMG"), l.q);
}

void siraven(CalcState& s, Levels l) {
  constexpr const auto& t = siraventalents;
  sharedHits<siraventalents>(s, l.na);
  s.siravenChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.siravenSkevarroDMG = at(row(t, "Skevarro DMG"), l.na);
  s.siravenThrenvaleDMG = at(row(t, "Threnvale DMG"), l.e);
  s.siravenCassiveldtDMG = at(row(t, "Cassiveldt DMG"), l.q);
  s.siravenMarquelleDMG = at(row(t, "Marquelle DMG"), l.q);
}

void brunov(CalcState& s, Levels l) {
  constexpr const auto& t = brunovtalents;
  sharedHits<brunovtalents>(s, l.na);
  s.brunovChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.brunovMarroskFlashDMG = at(row(t, "Marrosk Flash DMG"), l.na);
  s.brunovMarroskBurstDMG = at(row(t, "Marrosk Burst DMG"), l.na);
  s.brunovUlvemarStanceChangeDMG = at(row(t, "Ulvemar Stance Change DMG"), l.e);
  s.brunovUlvemar1hitDMG = at(row(t, "Ulvemar 1hitDMG"), l.e);
  s.brunovUlvemar2hitDMG = at(row(t, "Ulvemar 2hitDMG"), l.e);
  s.brunovUlvemar3hitDMG = at(row(t, "Ulvemar 3hitDMG"), l.e);
  s.brunovUlvemar4hitDMG = at(row(t, "Ulvemar 4hitDMG"), l.e);
  s.brunovUlvemar5hitDMG = at(row(t, "Ulvemar 5hitDMG"), l.e);
  s.brunovUlvemar6hitDMG = at(row(t, "Ulvemar 6hitDMG"), l.e);
  s.brunovUlvemarChargedAttackDMG = at(row(t, "Ulvemar ChargedAttackDMG"), l.e);
  s.brunovMarroskSlashDMG = at(row(t, "Marrosk Slash DMG"), l.e);
  s.brunovKarvelionMeleeDMG = at(row(t, "Karvelion Melee DMG"), l.q);
  s.brunovKarvelionRangedDMG = at(row(t, "Karvelion Ranged DMG"), l.q);
  s.brunovMarroskBlastDMG = at(row(t, "Marrosk Blast DMG"), l.q);
}

void dovrasi(CalcState& s, Levels l) {
  constexpr const auto& t = dovrasitalents;
  sharedHits<dovrasitalents>(s, l.na);
  s.dovrasiGellinthDMG = at(row(t, "Gellinth DMG"), l.e);
  s.dovrasiGellinthRegeneration = at(row(t, "Gellinth Regeneration"), l.e);
  s.dovrasiGellinthRegenerationPlus = at(row(t, "Gellinth Regeneration Plus"), l.e);
  s.dovrasiLisvandreDMG = at(row(t, "Lisvandre DMG"), l.q);
  s.dovrasiLisvandreNormalAttackDMGBonus = at(row(t, "Lisvandre Normal Attack DMG Bonus"), l.q);
  s.dovrasiLisvandreChargedAttackDMGBonus = at(row(t, "Lisvandre Charged Attack DMG Bonus"), l.q);
  s.dovrasiLisvandreGellinthDMGBonus = at(row(t, "Lisvandre Gellinth DMG Bonus"), l.q);
  s.dovrasiLisvandreRegeneration = at(row(t, "Lisvandre Regeneration"), l.q);
  s.dovrasiLisvandreRegenerationPlus = at(row(t, "Lisvandre Regeneration Plus"), l.q);
}

void tamsel(CalcState& s, Levels l) {
  constexpr const auto& t = tamseltalents;
  sharedHits<tamseltalents>(s, l.na);
  s.tamselChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.tamselTannavelDMG = at(row(t, "Tannavel DMG"), l.na);
  s.tamselAmbrisolArrowDMG = at(row(t, "Ambrisol Arrow DMG"), l.na);
  s.tamselMorrelquinMineDMG = at(row(t, "Morrelquin Mine DMG"), l.e);
  s.tamselKestrovarShaftDMG = at(row(t, "Kestrovar Shaft DMG"), l.q);
  s.tamselSecondaryKestrovarShaftDMG = at(row(t, "Secondary Kestrovar Shaft DMG"), l.q);
}

void sennali(CalcState& s, Levels l) {
  constexpr const auto& t = sennalitalents;
  sharedHits<sennalitalents>(s, l.na);
  s.sennaliDanceofSulvadrinDMG = at(row(t, "Dance of Sulvadrin DMG"), l.e);
  s.sennaliTrevolante1HitDMG = at(row(t, "Trevolante 1Hit DMG"), l.e);
  s.sennaliTrevolante2HitDMG = at(row(t, "Trevolante 2Hit DMG"), l.e);
  s.sennaliLumastra1HitDMG = at(row(t, "Lumastra 1Hit DMG"), l.e);
  s.sennaliLumastra2HitDMG = at(row(t, "Lumastra 2Hit DMG"), l.e);
  s.sennaliPhalvineDMG = at(row(t, "Phalvine DMG"), l.e);
  s.sennaliOndrevaleDMG = at(row(t, "Ondrevale DMG"), l.e);
  s.sennaliDanceofKormessaDMG = at(row(t, "Dance of Kormessa DMG"), l.q);
  s.sennaliEskaluneDMG = at(row(t, "Eskalune DMG"), l.q);
}

// While the burst is on, hits 1 to 4 and the charged attack take their burst
// forms at the burst level; the fifth hit exists only in that form.
void vorhun(CalcState& s, Levels l) {
  constexpr const auto& t = vorhuntalents;
  if (s.vorhunqOn) {
    s.ratio1hitDMG = at(row(t, "Garmossa 1hitDMG"), l.q);
    s.ratio2hitDMG = at(row(t, "Garmossa 2hitDMG"), l.q);
    s.ratio3hitDMG = at(row(t, "Garmossa 3hitDMG"), l.q);
    s.ratio4hitDMG = at(row(t, "Garmossa 4hitDMG"), l.q);
    s.ratioChargedAttackDMG = at(row(t, "Garmossa ChargedAttackDMG"), l.q);
  } else {
    s.ratio1hitDMG = at(row(t, "1hitDMG"), l.na);
    s.ratio2hitDMG = at(row(t, "2hitDMG"), l.na);
    s.ratio3hitDMG = at(row(t, "3hitDMG"), l.na);
    s.ratio4hitDMG = at(row(t, "4hitDMG"), l.na);
    s.ratioChargedAttackDMG = at(row(t, "ChargedAttackDMG"), l.na);
  }
  s.ratio5hitDMG = at(row(t, "Garmossa 5hitDMG"), l.q);
  s.ratioPlungeDMG = at(row(t, "PlungeDMG"), l.na);
  s.ratioLPlungeDMG = at(row(t, "LPlungeDMG"), l.na);
  s.ratioHPlungeDMG = at(row(t, "HPlungeDMG"), l.na);
  s.vorhunVandrosselDMG = at(row(t, "Vandrossel DMG"), l.e);
  s.vorhunDreskalonDMG = at(row(t, "Dreskalon DMG"), l.e);
}

void faylinne(CalcState& s, Levels l) {
  constexpr const auto& t = faylinnetalents;
  sharedHits<faylinnetalents>(s, l.na);
  s.faylinneIstravennePressDMG = at(row(t, "Istravenne Press DMG"), l.e);
  s.faylinneIstravenneHoldDMG = at(row(t, "Istravenne Hold DMG"), l.e);
  s.faylinneDunsvariPurificationATKDMG = at(row(t, "Dunsvari Purification ATK DMG"), l.e);
  s.faylinneDunsvariPurificationEMDMG = at(row(t, "Dunsvari Purification EM DMG"), l.e);
  s.faylinneMendrasil1PyroDMGBonus = at(row(t, "Mendrasil 1 Pyro DMG Bonus"), l.q);
  s.faylinneMendrasil2PyroDMGBonus = at(row(t, "Mendrasil 2 Pyro DMG Bonus"), l.q);
}

void strevia(CalcState& s, Levels l) {
  constexpr const auto& t = streviatalents;
  sharedHits<streviatalents>(s, l.na);
  s.streviaTauvrinDMG = at(row(t, "Tauvrin DMG"), l.e);
  s.streviaOrriskalSlashingDMG = at(row(t, "Orriskal Slashing DMG"), l.e);
  s.streviaVoskardeDMG = at(row(t, "Voskarde DMG"), l.e);
  s.streviaVendrassilFirstAttackDMG = at(row(t, "Vendrassil First Attack DMG"), l.q);
  s.streviaVendrassilConsecutiveSlashDMG = at(row(t, "Vendrassil Consecutive Slash DMG"), l.q);
  s.streviaVendrassilLastAttackDMG = at(row(t, "Vendrassil Last Attack DMG"), l.q);
}

void orzella(CalcState& s, Levels l) {
  constexpr const auto& t = orzellatalents;
  sharedHits<orzellatalents>(s, l.na);
  s.orzellaChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.orzellaNyxetsATKDMG = at(row(t, "Nyxet\u2019s ATK DMG"), l.e);
  s.orzellaNyxetsSummoningDMG = at(row(t, "Nyxet\u2019s Summoning DMG"), l.e);
  s.orzellaBrakmorrowDMG = at(row(t, "Brakmorrow DMG"), l.q);
}

void kestrin(CalcState& s, Levels l) {
  constexpr const auto& t = kestrintalents;
  sharedHits<kestrintalents>(s, l.na);
  s.kestrinTirrasolGaleRefrainDMG = at(row(t, "Tirrasol: Gale Refrain DMG"), l.e);
  s.kestrinSkivvarMalverreDMG = at(row(t, "Skivvar: Malverre DMG"), l.e);
  s.kestrinSkivvarOrrantelDMG = at(row(t, "Skivvar: Orrantel DMG"), l.e);
  s.kestrinBellamornFivefoldRiteDMG = at(row(t, "Bellamorn: Fivefold Rite DMG"), l.q);
}

void zerevan(CalcState& s, Levels l) {
  constexpr const auto& t = zerevantalents;
  sharedHits<zerevantalents>(s, l.na);
  s.zerevanOmbrevastRushATKDMG = at(row(t, "Ombrevast Rush ATK DMG"), l.e);
  s.zerevanOmbrevastRushEMDMG = at(row(t, "Ombrevast Rush EM DMG"), l.e);
  s.zerevanPellisandATKDMG = at(row(t, "Pellisand ATK DMG"), l.e);
  s.zerevanPellisandEMDMG = at(row(t, "Pellisand EM DMG"), l.e);
  s.zerevanQuorindelInstanceATKDMG = at(row(t, "Quorindel Instance ATK DMG"), l.q);
  s.zerevanQuorindelInstanceEMDMG = at(row(t, "Quorindel Instance EM DMG"), l.q);
}

void karveth(CalcState& s, Levels l) {
  constexpr const auto& t = karvethtalents;
  sharedHits<karvethtalents>(s, l.na);
  s.karvethSkarvessaKorrandelDMG = at(row(t, "Skarvessa:Korrandel DMG"), l.e);
  s.karvethSkarvessaVellastriDMG = at(row(t, "Skarvessa:Vellastri DMG"), l.e);
  s.karvethSkarvessaFieldATKDMG = at(row(t, "Skarvessa:Field ATK DMG"), l.e);
  s.karvethSkarvessaFieldHPBonus = at(row(t, "Skarvessa:Field HP Bonus"), l.e);
  s.karvethUrsavelATKDMG = at(row(t, "Dravossa: Ursavel ATK DMG"), l.q);
  s.karvethUrsavelHPBonus = at(row(t, "Dravossa: Ursavel HP Bonus"), l.q);
  s.karvethMoskaruunATKDMG = at(row(t, "Dravossa: Moskaruun ATK DMG"), l.q);
  s.karvethMoskaruunHPBonus = at(row(t, "Dravossa: Moskaruun HP Bonus"), l.q);
}

void tarvanne(CalcState& s, Levels l) {
  constexpr const auto& t = tarvannetalents;
  sharedHits<tarvannetalents>(s, l.na);
  s.tarvanneGhelvarinDMG = at(row(t, "Ghelvarin DMG"), l.e);
  s.tarvanneGhelvarinAbsorption = at(row(t, "Ghelvarin Absorption"), l.e);
  s.tarvanneGhelvarinAbsorptionFix = at(row(t, "Ghelvarin Absorption Fix"), l.e);
  s.tarvanneGhelvarinHealing = at(row(t, "Ghelvarin Healing"), l.e);
  s.tarvanneGhelvarinHealingFix = at(row(t, "Ghelvarin Healing Fix"), l.e);
  s.tarvanneBreskalonBurstDMG = at(row(t, "Breskalon Burst DMG"), l.q);
  s.tarvanneBreskalonSkillDMG = at(row(t, "Breskalon Skill DMG"), l.q);
  s.tarvanneBreskalonATKBonus = at(row(t, "Breskalon ATK Bonus"), l.q);
}

void adrissa(CalcState& s, Levels l) {
  constexpr const auto& t = adrissatalents;
  sharedHits<adrissatalents>(s, l.na);
  s.adrissaOstrellinDMG = at(row(t, "Ostrellin DMG"), l.e);
  s.adrissaTirrowenBurstDMG = at(row(t, "Tirrowen Burst DMG"), l.q);
  s.adrissaTirrowenFieldDMG = at(row(t, "Tirrowen Field DMG"), l.q);
  s.adrissaFieldActivationHealing = at(row(t, "Field Activation Healing"), l.q);
  s.adrissaFieldActivationHealingFix = at(row(t, "Field Activation Healing Fix"), l.q);
  s.adrissaContinuousRegeneration = at(row(t, "Continuous Regeneration"), l.q);
  s.adrissaContinuousRegenerationFix = at(row(t, "Continuous Regeneration Fix"), l.q);
}

void lommen(CalcState& s, Levels l) {
  constexpr const auto& t = lommentalents;
  sharedHits<lommentalents>(s, l.na);
  s.lommenSovrandineDMG = at(row(t, "Sovrandine DMG"), l.e);
  s.lommenSovrandineHealing = at(row(t, "Sovrandine Healing"), l.e);
  s.lommenSovrandineHealingFix = at(row(t, "Sovrandine Healing Fix"), l.e);
  s.lommenNerrowinDMG = at(row(t, "Nerrowin DMG"), l.q);
  s.lommenPerridaneAbsorption = at(row(t, "Perridane Absorption"), l.q);
  s.lommenPerridaneAbsorptionFix = at(row(t, "Perridane Absorption Fix"), l.q);
  s.lommenPerridaneHealing = at(row(t, "Perridane Healing"), l.q);
  s.lommenPerridaneHealingFix = at(row(t, "Perridane Healing Fix"), l.q);
}

struct Block {
  std::string_view character;
  void (*run)(CalcState&, Levels);
};

constexpr Block kBlocks[] = {
    {"callisra", callisra}, {"tervane", tervane}, {"sivette", sivette}, {"talvessa", talvessa},
    {"velnira", velnira},   {"brenwyn", brenwyn}, {"gummel", gummel},   {"pellarn", pellarn},
    {"morvath", morvath},   {"quessa", quessa},   {"marrek", marrek},   {"pipsa", pipsa},
    {"loranth", loranth},   {"siraven", siraven}, {"brunov", brunov},   {"dovrasi", dovrasi},
    {"tamsel", tamsel},     {"sennali", sennali}, {"vorhun", vorhun},   {"faylinne", faylinne},
    {"strevia", strevia},   {"orzella", orzella}, {"kestrin", kestrin}, {"zerevan", zerevan},
    {"karveth", karveth},   {"tarvanne", tarvanne}, {"adrissa", adrissa}, {"lommen", lommen},
};

}  // namespace

std::optional<double> talentValue(std::string_view character, std::string_view entry, int level) {
  const TalentTable* t = findTable(character);
  if (!t) return std::nullopt;
  for (int i = 0; i < t->size; ++i)
    if (t->rows[i].key == entry) return at(t->rows[i], level);
  return std::nullopt;
}

namespace steps {

// Step 17. "diy" and unknown keys have no table: nothing changes.
void talentValues(CalcState& s) {
  const std::string_view character = s.character;
  for (const Block& b : kBlocks) {
    if (b.character == character) {
      b.run(s, Levels{s.normalatklv, s.eskilllv, s.eburstlv});
      return;
    }
  }
}

}  // namespace steps

}  // namespace qm
