// The artifact-set passives, each declared once: the flat damage the engine
// and the analysis add, and the set's chips in the "Artifact" tile under
// "Artifact Bonus", in table order (not slot order), all in one wrapping flow.
// A block of one line puts its chips straight into the flow; a 4-piece block
// with stack chips is one item of it (its chips, a gap, its stack chips).
#include "calc/setpassives.h"

#include <algorithm>
#include <utility>

#include "calc/format.h"
#include "calc/options.h"
#include "calc/tables.h"

namespace qm {

namespace {

// A share of ATK that normal attacks add, in full on a crit and weighted in the expectation.
double tolvessineCritical(const CalcState& s) { return s.finalATK * tolvessineFlatPercent(s).v / 100; }
// A constant share: 2,000 ATK gives 705.6. It does not read tolvessineFlatPercent, so a change to
// that amount does not reach the expectation by itself.
double tolvessineExpected(const CalcState& s) { return s.finalATK * 35.28 / 100; }

// A row gives the set, its switch, the attack type it applies to, and the amounts for a crit and
// for the expectation. Adding a row is enough to bring in another set's flat damage, because both
// readers below take the length from the array.
constexpr SetFlat kFlats[] = {
    {ArtifactSetId::tolvessine, &CalcState::tolvessine4On, AttackType::normal, tolvessineCritical, tolvessineExpected},
};

}  // namespace

// The array lives as long as the program, so callers may keep the span.
std::span<const SetFlat> setFlats() { return kFlats; }

// Unrolled over the constant rows, so each row's test and amount are inlined.
double addSetFlats(const CalcState& s, AttackType t, CritMode m, double base) {
  // A hit that does not crit gets nothing from these rows.
  if (m == CritMode::nc) return base;
  // The comma fold visits the rows in order and adds to base for those whose attack type matches
  // and whose switch is on. Both arms are cast to void so that the conditional has one type. For
  // example, a normal attack with base 5,000, 2,000 ATK and the set on leaves with 5,705.6 in the
  // expectation; a charged attack leaves with 5,000.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((kFlats[I].type == t && s.*kFlats[I].flag
          ? void(base += m == CritMode::c ? kFlats[I].critical(s) : kFlats[I].expected(s))
          : void()),
     ...);
  }
  (std::make_index_sequence<std::size(kFlats)>{});
  return base;
}

}  // namespace qm

namespace qm::opt {

namespace {

using S = CalcState;
using A = ArtifactSetId;
constexpr NumForm kInt = NumForm::whole;
constexpr Swatch kGrey{"grey", 400};

// Shown while both slots hold the set (its 4-piece bonus).
template <A id>
bool both(const S& s) {
  // Each slot stands for two pieces, so the same set in both makes four.
  return is(s.artifactAselect, id) && is(s.artifactBselect, id);
}
bool rangedWeapon(const S& s) {
  // The lookup may find no character. That counts as not ranged, so meleeWeapon is then true and
  // the chips that can be switched are the ones shown.
  const CharacterInfo* c = findCharacter(s.character);
  return c && (c->wtype == "bow" || c->wtype == "catalyst");
}
// Defined as the negation so that one of the two always holds; the paired entries for valorane
// rely on this to show one version and not both.
bool meleeWeapon(const S& s) { return !rangedWeapon(s); }
template <A id>
bool bothMelee(const S& s) {
  return both<id>(s) && meleeWeapon(s);
}
template <A id>
bool bothRanged(const S& s) {
  return both<id>(s) && rangedWeapon(s);
}

// "2 set: " / "4 set: " and the rest of the text.
Text two(Text rest) {
  // Text is a list of pieces, so the prefix goes in front piece by piece and the amounts in the
  // rest stay live functions instead of turning into finished text.
  Text t{K("2 set"), L(": ")};
  t.insert(t.end(), rest.begin(), rest.end());
  return t;
}
Text four(Text rest) {
  Text t{K("4 set"), L(": ")};
  t.insert(t.end(), rest.begin(), rest.end());
  return t;
}

// A chip that only shows its flag: a tap asks for a rebuild, or does nothing.
Control rebuildChip(Text t, bool S::*flag) { return displayChip(std::move(t), flag, Tap::rebuild); }
Control fixedChip(Text t, bool S::*flag) { return displayChip(std::move(t), flag, Tap::none); }

// Stack chips that set k or clear (no tooltip), named after their set.
std::vector<Control> stacks(std::string_view set, int S::*v, int count) {
  // The count may be at most 5, the length of kNumbers; a larger one would read past its end.
  // Lumarra already uses all five. A count of 0 gives an empty list.
  std::vector<Control> out;
  for (int k = 1; k <= count; ++k) {
    static constexpr std::string_view kNumbers[] = {"1", "2", "3", "4", "5"};
    // Chip k stores k, and there is no chip for zero: that state is reached by clearing.
    out.push_back(
        choiceChip({L(kNumbers[k - 1])}, v, k, Tap::setOrClear).tip({}).captioned({K(set), L(" "), K("stacks:")}));
  }
  return out;
}

// Aurivane's chip labelled k stores k - 1.
std::vector<Control> aurivaneCounts() {
  // Zero stacks has a chip of its own here, the one labelled 1, so the four chips cover 0 to 3 and
  // are made without the set-or-clear tap that stacks uses.
  std::vector<Control> out;
  static constexpr std::string_view kNumbers[] = {"1", "2", "3", "4"};
  for (int k = 1; k <= 4; ++k)
    out.push_back(choiceChip({L(kNumbers[k - 1])}, &S::aurivane4num, k - 1)
                      .tip({})
                      .captioned({K("Aurivane"), L(" "), K("stacks:")}));
  return out;
}

// ---- Amounts shown in chip texts -------------------------------------------------

// The 4-piece's burst bonus while its switch is on, 0 while it is off.
double coravenneShownBonus(const S& s) { return s.coravenne4On ? coravenneBurstBonus(s.finalER) : 0.0; }
// The share the reaction rows add, in percent.
double ilvendryBonusPercent(const S& s) { return fmt::percentRounded(ilvendryShare(s), 0); }
// " +n%" after a stat's name.
Text plus(TextPiece key, NumFn amount, std::string_view after = "%") {
  // With an amount of 20, the key HP gives "HP +20%". Flat stats such as EM pass a plain space as
  // the ending to keep the percent sign out.
  return {key, L(" +"), N(amount, kInt), L(after)};
}
// Takes its first text by value and appends to it, so the caller's own text is not changed. It
// serves chips that name two effects, such as stalwen's ATK and shield strength.
Text join(Text a, const Text& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Swords, claymores and polearms only.
Text valoraneNormal() {
  // Shared by the chip that can be switched and the one that cannot, so valorane reads the same
  // for all weapons.
  return {K("Increase Normal Attack DMG by "), N(valoraneNormalBonus, kInt), K("% (Using sword/claymore/poleram)")};
}

// A 4-piece group: its chips, a gap, its stack chips.
std::vector<Row> group(std::vector<Control> chips, std::vector<Control> stackChips) {
  // Returns three rows, which makes the block a single item of the flow and keeps the stack chips
  // next to the chips they belong to.
  return {line(std::move(chips)), Gap{10}, line(std::move(stackChips))};
}
// A single row with a single chip, the form that goes straight into the flow.
std::vector<Row> one(Control c) { return {line({std::move(c)})}; }

// The order of the calls below is the order on screen. Two-piece entries carry no condition of
// their own, apart from valorane's, while all four-piece entries require the set in both slots.
// The kind of chip tells how a flag may change: a toggle chip switches it, a rebuild chip asks for
// a new build, and a fixed chip just shows it.
Section makeArtifact() {
  Section sec;
  sec.id = "artifact";
  sec.headerKey = "Artifact Bonus";
  sec.select = Select::sets;
  sec.flow = true;
  // Has to be a reference: with a copy the entries would never reach the section that is returned.
  auto& e = sec.entries;
  e.emplace_back(
      Block(A::gorevant, one(rebuildChip(two(plus(K("Physical DMG"), gorevantPhysicalBonus)), &S::gorevant2On))));
  e.emplace_back(Block(A::torvalis, one(rebuildChip(two(plus(K("Anemo DMG"), torvalisAnemoBonus)), &S::torvalis2On))));
  e.emplace_back(
      Block(A::sylvaren, one(rebuildChip(two(plus(K("Dendro DMG"), sylvarenDendroBonus)), &S::sylvaren2On))));
  e.emplace_back(Block(A::gravolan, one(rebuildChip(two(plus(K("Geo DMG"), gravolanGeoBonus)), &S::gravolan2On))));
  e.emplace_back(Block(A::stalwen, one(rebuildChip(two(plus(K("HP"), stalwenHpPercent)), &S::stalwen2On))));
  // This set's four-piece entry comes much later, near the end of the list. The two belong to
  // separate places in the table order, so do not move them together.
  e.emplace_back(Block(A::lumarra, one(rebuildChip(two(plus(K("HP"), lumarraHpPercent)), &S::lumarra2On))));
  // The text names the ATK bonus that only the team buff adds; no stat reads it here.
  e.emplace_back(Block(A::stalwen,
                       one(rebuildChip(four(join(plus(K("ATK"), stalwenTeamAtkPercent, "% "),
                                                 plus(K("Shield Strength"), stalwenShieldStrength))),
                                       &S::stalwen4On)),
                       both<A::stalwen>));
  e.emplace_back(
      Block(A::meteorel, one(rebuildChip(two(plus(K("Shield Strength"), meteorelShieldStrength)), &S::meteorel2On))));
  e.emplace_back(Block(A::meteorel,
                       one(rebuildChip(four(plus(K("Normal and Charged Attack DMG"), meteorelNormalChargedBonus, "% ")),
                                       &S::meteorel4On)),
                       both<A::meteorel>));
  e.emplace_back(Block(A::skadrine, one(toggleChip(two(plus(K("Cryo DMG"), skadrineCryoBonus)), &S::skadrine2On))));
  e.emplace_back(Block(A::skadrine,
                       one(toggleChip(four(plus(K("Crit Rate"), skadrineCritRate, "%(cryo)")), &S::skadrine4On)),
                       both<A::skadrine>));
  // The frozen case has its own flag, so it is switched independently of the cryo chip above. Both
  // texts print the same amount, and changing skadrineCritRate changes both.
  e.emplace_back(Block(A::skadrine,
                       one(toggleChip(four(join(plus(K("Crit Rate"), skadrineCritRate, "%("), {K("frozen"), L(")")})),
                                      &S::skadrine4On2)),
                       both<A::skadrine>));
  // EM is a flat amount, hence the space in place of a percent sign.
  e.emplace_back(Block(A::mellibrand, one(toggleChip(two(plus(K("EM"), mellibrandEm, " ")), &S::mellibrand2On))));
  e.emplace_back(Block(A::mellibrand,
                       one(toggleChip(four(plus(K("Charged ATK"), mellibrandChargedBonus, "% ")), &S::mellibrand4On)),
                       both<A::mellibrand>));
  e.emplace_back(Block(A::aurivane, one(rebuildChip(two(plus(K("EM"), aurivaneEm, " ")), &S::aurivane2On))));
  // The chip labelled k stands for k - 1 stacks: it stores and shows k - 1.
  e.emplace_back(Block(A::aurivane,
                       group({toggleChip(four({K("ATK"), L(" + "), N(aurivaneAtkPercent, kInt), L("% "), K("EM"),
                                               L(" "), N(aurivaneStackEm, kInt)}),
                                         &S::aurivane4On)},
                             aurivaneCounts()),
                       both<A::aurivane>));
  e.emplace_back(Block(
      A::regalind, one(toggleChip(two(plus(K("Elemental Burst DMG"), regalindBurstBonus, "% ")), &S::regalind2On))));
  // The text speaks of the whole party, but the chip sets a flag in this character's own state.
  e.emplace_back(Block(A::regalind,
                       one(toggleChip(four({K("Using an Elemental Burst increases all party members' ATK by "),
                                            N(regalindAtkPercent, kInt), K("% for 12s")}),
                                      &S::regalind4On)),
                       both<A::regalind>));
  // Bows and catalysts show valorane's flags without letting them change.
  e.emplace_back(
      Block(A::valorane, one(toggleChip(two(plus(K("ATK"), valoraneAtkPercent, "% ")), &S::valorane2On)), meleeWeapon));
  e.emplace_back(Block(A::valorane, one(toggleChip(four(valoraneNormal()), &S::valorane4On)), bothMelee<A::valorane>));
  // The conditions of these two entries are the opposites of the two above. A bow or catalyst user
  // gets the same texts on chips that ignore taps, and a change of character swaps the versions
  // without touching the flags.
  e.emplace_back(
      Block(A::valorane, one(fixedChip(two(plus(K("ATK"), valoraneAtkPercent, "% ")), &S::valorane2On)), rangedWeapon));
  e.emplace_back(Block(A::valorane, one(fixedChip(four(valoraneNormal()), &S::valorane4On)), bothRanged<A::valorane>));
  // Grey and deaf to taps, as are this set's four-piece chip and calmessor's two-piece chip: they
  // tell of healing or resistance and offer nothing to switch.
  e.emplace_back(Block(
      A::amorette, one(fixedChip(two({K("Character Healing Effectiveness +"), N(amoretteHealingBonus, kInt), L("%")}),
                                 &S::amorette2On)
                           .colored(kGrey))));
  e.emplace_back(
      Block(A::amorette,
            one(fixedChip(four({K("Healing Received +"), N(amoretteIncomingHealing, kInt), L("%")}), &S::amorette4On)
                    .colored(kGrey)),
            both<A::amorette>));
  e.emplace_back(Block(
      A::stormaval,
      one(toggleChip(two({K("Electro DMG Bonus +"), N(stormavalElectroBonus, kInt), L("%")}), &S::stormaval2On))));
  e.emplace_back(Block(A::stormaval,
                       one(toggleChip(four({K("Superconduct DMG"), L(" + "), N(stormavalReactionBonus, kInt), L("% ")}),
                                      &S::stormaval4On)),
                       both<A::stormaval>));
  // The 40 is part of the text and not read from an amount function, so it has to be edited here
  // if it changes.
  e.emplace_back(
      Block(A::calmessor, one(fixedChip(two({K("Electro RES"), L(" +40% ")}), &S::calmessor2On).colored(kGrey))));
  // Whether the opponent is affected by Electro is for the user to say, so this chip can be
  // switched although its two-piece partner cannot.
  e.emplace_back(
      Block(A::calmessor,
            one(toggleChip(four({K("DMG Against Opponents Affected By Electro +"), N(calmessorBonus, kInt), L("%")}),
                           &S::calmessor4On)),
            both<A::calmessor>));
  e.emplace_back(Block(A::wistarel, one(fixedChip(two(plus(K("ATK"), wistarelAtkPercent, "% ")), &S::wistarel2On))));
  e.emplace_back(
      Block(A::wistarel,
            one(toggleChip(four({K("Normal/Charged/ Plunging Attack DMG +"), N(wistarelBonus, kInt), L("%")}),
                           &S::wistarel4On)),
            both<A::wistarel>));
  e.emplace_back(
      Block(A::qadrenne, one(fixedChip(two(plus(K("Anemo DMG"), qadrenneAnemoBonus, "% ")), &S::qadrenne2On))));
  e.emplace_back(
      Block(A::qadrenne,
            one(toggleChip(four({K("Normal/Charged/ Plunging Attack DMG +"), N(qadrenneBonus, kInt), L("%")}),
                           &S::qadrenne4On)),
            both<A::qadrenne>));
  e.emplace_back(Block(A::ilvendry, one(fixedChip(two(plus(K("EM"), ilvendryEm, " ")), &S::ilvendry2On))));
  // The number comes from ilvendryBonusPercent, which turns the share used by the reaction rows
  // into a rounded percentage, so text and rows rest on one function. The stack chips write
  // ilvendry4stack, 1 to 4, or clear it.
  e.emplace_back(
      Block(A::ilvendry,
            group({rebuildChip(four({K("Bloom/Hyperbloom/Burgeon DMG +"), N(ilvendryBonusPercent, kInt), L("%")}),
                               &S::ilvendry4On)},
                  stacks("Ilvendry", &S::ilvendry4stack, 4)),
            both<A::ilvendry>));
  // The two Hydro sets show their two-piece chips side by side, and their four-piece entries
  // follow further down.
  e.emplace_back(
      Block(A::dolvenne, one(fixedChip(two(plus(K("Hydro Damage"), dolvenneHydroBonus, "% ")), &S::dolvenne2On))));
  e.emplace_back(
      Block(A::oshavelle, one(fixedChip(two(plus(K("Hydro Damage"), oshavelleHydroBonus, "% ")), &S::oshavelle2On))));
  e.emplace_back(Block(A::dolvenne,
                       one(fixedChip(four({K("Normal Attack DMG"), L("/"), K("Charged Attack DMG"), L("+"),
                                           N(dolvenneNormalChargedBonus, kInt), L("%")}),
                                     &S::dolvenne4On)),
                       both<A::dolvenne>));
  e.emplace_back(Block(
      A::coravenne, one(fixedChip(two(plus(K("Energy Recharge"), coravenneEnergyRecharge, "% ")), &S::coravenne2On))));
  // Unlike the neighbouring texts this one reads 0% while its switch is off. The wrapper is also
  // needed because coravenneBurstBonus takes the Energy Recharge value and not the state, which is
  // what a chip's amount function receives.
  e.emplace_back(
      Block(A::coravenne,
            one(fixedChip(four({K("Elemental Burst Damage"), L(" + "), N(coravenneShownBonus, kInt), L("% ")}),
                          &S::coravenne4On)),
            both<A::coravenne>));
  // Printed without the whole-number form its neighbours use: stacks add a percentage of the
  // starting value, which can leave a fraction that rounding would hide.
  e.emplace_back(
      Block(A::pyrelle, one(fixedChip(two({K("Pyro Damage"), L(" +"), N(pyrelleBonus), L("% ")}), &S::pyrelle2On))));
  // The three chips show one flag, so they light up together; they are three texts for one
  // four-piece bonus. They share one row of stack chips, which stops at the 3 stacks the last text
  // names.
  e.emplace_back(Block(
      A::pyrelle,
      group({fixedChip(four({K("Overloaded and Burning Damage"), L(" + "), N(pyrelleTransformBonus, kInt), L("% ")}),
                       &S::pyrelle4On),
             fixedChip(four({K("Vaporize and Melt Damage"), L(" + "), N(pyrelleAmplifyBonus, kInt), L("% ")}),
                       &S::pyrelle4On),
             fixedChip(
                 {K("2-Piece Set Bonus +"), N(pyrelleStackPercent, kInt), K("% of its starting value (Max 3 stacks)")},
                 &S::pyrelle4On)},
            stacks("Pyrelle", &S::pyrelle4stack, 3)),
      both<A::pyrelle>));
  // Both chips again show a single flag, while each amount has its own function, so ATK and Hydro
  // can be changed separately.
  e.emplace_back(
      Block(A::oshavelle,
            group({fixedChip(four({K("ATK"), L(" + "), N(oshavelleAtkPercent, kInt), L("% ")}), &S::oshavelle4On),
                   fixedChip(four({K("Hydro Damage"), L(" + "), N(oshavelleStackHydroBonus, kInt), L("% ")}),
                             &S::oshavelle4On)},
                  stacks("Oshavelle", &S::oshavelle4stack, 3)),
            both<A::oshavelle>));
  // Skill and burst share both the flag and lumarraBonus, so a change to that function alters both
  // texts.
  e.emplace_back(Block(
      A::lumarra,
      group({fixedChip(four({K("Elemental Skill DMG"), L(" + "), N(lumarraBonus, kInt), L("% ")}), &S::lumarra4On),
             fixedChip(four({K("Elemental Burst DMG"), L(" + "), N(lumarraBonus, kInt), L("% ")}), &S::lumarra4On)},
            stacks("Lumarra", &S::lumarra4num, 5)),
      both<A::lumarra>));
  e.emplace_back(Block(
      A::ashvane,
      one(fixedChip(two({K("Physical Damage"), L(" +"), N(ashvanePhysicalBonus, kInt), L("% ")}), &S::ashvane2On))));
  e.emplace_back(
      Block(A::ashvane,
            group({fixedChip(four({K("ATK"), L(" + "), N(ashvaneAtkPercent, kInt), L("% ")}), &S::ashvane4On)},
                  stacks("Ashvane", &S::ashvane4stack, 2)),
            both<A::ashvane>));
  e.emplace_back(Block(A::lustrovar, one(fixedChip(two(plus(K("DEF"), lustrovarDefPercent, "% ")), &S::lustrovar2On))));
  // DEF and Geo print the same function, so one change keeps them equal.
  e.emplace_back(Block(A::lustrovar,
                       group({fixedChip(four({K("DEF"), L(" + "), N(lustrovarBonus, kInt), L("% & "), K("Geo Damage"),
                                              L(" +"), N(lustrovarBonus, kInt), L("%")}),
                                        &S::lustrovar4On)},
                             stacks("Lustrovar", &S::lustrovar4stack, 4)),
                       both<A::lustrovar>));
  e.emplace_back(
      Block(A::tolvessine, one(fixedChip(two(plus(K("ATK"), tolvessineAtkPercent, "% ")), &S::tolvessine2On))));
  // This is the flag that kFlats names, so it also decides whether addSetFlats adds the damage.
  // The text shows the full share used on a crit, not the lower one used in the expectation.
  e.emplace_back(
      Block(A::tolvessine,
            one(rebuildChip(four({K("Normal Attack DMG +"), N(tolvessineFlatPercent, kInt), K("% of Atk(probably)")}),
                            &S::tolvessine4On)),
            both<A::tolvessine>));
  e.emplace_back(Block(A::roussane, one(fixedChip(two(plus(K("ATK"), roussaneAtkPercent, "% ")), &S::roussane2On))));
  // The two-piece and four-piece ATK amounts are separate functions, so this chip shows the
  // stacked part alone and not the sum.
  e.emplace_back(
      Block(A::roussane,
            group({fixedChip(four({K("ATK"), L(" + "), N(roussaneStackAtkPercent, kInt), L("%")}), &S::roussane4On)},
                  stacks("Roussane", &S::roussane4stack, 4)),
            both<A::roussane>));
  // The tile ends in a gap.
  e.emplace_back(Gap{10});
  return sec;
}

}  // namespace

// Built on the first call and shared from then on; the language makes that first construction safe
// across threads. Keeping one copy works because the chips hold flags and amount functions, not
// finished numbers, so the same section serves any state.
const Section& artifactSection() {
  static const Section s = makeArtifact();
  return s;
}

}  // namespace qm::opt
