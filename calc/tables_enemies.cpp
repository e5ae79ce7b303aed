/*
 * Keeps the resistances of every enemy type in one compile-time table and finds a row from its
 * type number. No search takes place: row i holds type i + 1, so a lookup is a range check, a
 * subtraction and an array access, and a static_assert stops the build if the rows lose that
 * layout. findEnemy reports an unknown type as null, enemyInfo builds on it and falls back to the
 * first row, and enemyinfo hands out the whole table. The table is constant, so the functions
 * share no changing state and can be called in any order.
 */
#include <cstddef>
#include <iterator>

#include "calc/tables.h"

namespace qm {
namespace {

// Resistances: physical, pyro, hydro, dendro, electro, anemo, cryo, geo.
// Rows not marked are exact; the marked ones follow the enemy's kind: an
// elemental being resists or is immune to its own element, machines resist
// physical hits, stunned and shielded states lower or raise every value.
constexpr EnemyInfo kEnemies[] = {
    {1, 10, 10, 10, 10, 10, 10, 10, 10, "Mokkari"},
    {2, 70, 10, 10, 10, 10, 10, 10, 10, "Drossvek Guard"},
    {3, -20, 10, 10, 10, 10, 10, 10, 10, "Gildrask"},
    {4, 10, 10, 10, 10, 10, 999, 999, 10, "Tovrikan, Warden of the Pack"},
    {5, 10, 999, 10, 10, 10, 10, 10, 10, "Pyro Slime"},
    {6, 10, 10, 999, 10, 10, 10, 10, 10, "Hydro Slime"},    // authored
    {7, 10, 10, 10, 999, 10, 10, 10, 10, "Dendro Slime"},   // authored
    {8, 10, 10, 10, 10, 999, 10, 10, 10, "Electro Slime"},  // authored
    {9, 10, 10, 10, 10, 10, 999, 10, 10, "Anemo Slime"},    // authored
    {10, 10, 10, 10, 10, 10, 10, 999, 10, "Cryo Slime"},    // authored
    {11, 10, 10, 10, 10, 10, 10, 10, 999, "Geo Slime"},     // authored
    {12, 30, 10, 10, 10, 10, 10, 10, 10, "Hulvork"},
    {13, 10, 50, 10, 10, 10, 10, 10, 10, "Pyro Tumbrak"},                           // authored
    {14, 10, 10, 50, 10, 10, 10, 10, 10, "Hydro Tumbrak"},                          // authored
    {15, 10, 10, 10, 50, 10, 10, 10, 10, "Dendro Tumbrak"},                         // authored
    {16, 10, 10, 10, 10, 10, 50, 10, 10, "Anemo Tumbrak"},                          // authored
    {17, 10, 10, 10, 10, 10, 10, 10, 50, "Geo Tumbrak"},                            // authored
    {18, 30, 10, 10, 10, 10, 10, 10, 50, "Rockhide Gorrunth"},                      // authored
    {19, 50, 10, 10, 10, 10, 10, 10, 10, "Drossvek Trevask"},                       // authored
    {20, 30, 50, 10, 10, 10, 10, 10, 10, "Pyro Spindrel"},                          // authored
    {21, 30, 10, 10, 10, 10, 10, 50, 10, "Cryo Spindrel"},                          // authored
    {22, -10, 20, -10, -10, -10, -10, -10, -10, "Pyro Spindrel(Stunned)"},          // authored
    {23, -10, -10, -10, -10, -10, -10, 20, -10, "Cryo Spindrel(Stunned)"},          // authored
    {24, 10, 10, 10, 10, 10, 10, 10, 10, "Veskari Skirmisher"},                     // authored
    {25, 110, 110, 110, 110, 110, 110, 110, 110, "Veskari Skirmisher(Shielded)"},   // authored
    {26, 10, 50, 10, 10, 10, 10, 10, 10, "Veskari Pyro Agent"},                     // authored
    {27, 10, 10, 10, 10, 50, 10, 10, 10, "Veskari Electro Mizzet Mage"},            // authored
    {28, 10, 10, 10, 10, 10, 10, 10, 10, "Pettrask Hatchling"},                     // authored
    {29, 10, 10, 10, 10, 10, 10, 10, 10, "Noctavel Mage"},                          // authored
    {30, 10, 10, 10, 10, 75, 10, 10, 10, "Electro Cubrael"},                        // authored
    {31, 10, 10, 10, 10, 10, 75, 10, 10, "Anemo Cubrael"},                          // authored
    {32, 10, 10, 10, 10, 10, 10, 10, 75, "Geo Cubrael"},                            // authored
    {33, 10, 50, 10, 10, 10, 10, 10, 10, "Pyro Velkrisse"},                         // authored
    {34, 10, 10, 10, 10, 10, 10, 50, 10, "Cryo Velkrisse"},                         // authored
    {35, -30, 0, -30, -30, -30, -30, -30, -30, "Pyro Velkrisse(Stunned)"},          // authored
    {36, -30, -30, -30, -30, -30, -30, 0, -30, "Cryo Velkrisse(Stunned)"},          // authored
    {37, 40, 10, 10, 10, 10, 10, 10, 10, "Crennol"},                                // authored
    {38, 30, 10, 10, 10, 50, 10, 10, 10, "Electro Spindrel"},                       // authored
    {39, -10, -10, -10, -10, 20, -10, -10, -10, "Electro Spindrel(Stunned)"},       // authored
    {40, 10, 10, 10, 10, 10, 10, 50, 10, "Veskari Cryo Mizzet Mage"},               // authored
    {41, 10, 10, 10, 10, 10, 10, 10, 10, "Noctavel Heralds"},                       // authored
    {42, 10, 10, 10, 10, 10, 10, 10, 10, "Noctavel Lectors"},                       // authored
    {43, 30, 10, 10, 10, 10, 10, 10, 10, "Tempravel"},                              // authored
    {44, 10, 10, 10, 10, 999, 10, 10, 10, "Electro Mizzet"},                        // authored
    {45, 10, 10, 999, 10, 10, 10, 10, 10, "Hydro Mizzet"},                          // authored
    {46, 10, 10, 10, 10, 10, 10, 999, 10, "Cryo Mizzet"},                           // authored
    {47, 20, 10, 10, 10, 10, 10, 10, 10, "Primo Pettrask"},                         // authored
    {48, 15, 15, 15, 15, 15, 15, 15, 15, "The Great Brummelok King"},               // authored
    {49, 10, 10, 10, 10, 10, 10, 75, 10, "Cryo Cubrael"},                           // authored
    {50, 10, 10, 75, 10, 10, 10, 10, 10, "Hydro Cubrael"},                          // authored
    {51, 10, 75, 10, 10, 10, 10, 10, 10, "Pyro Cubrael"},                           // authored
    {52, 10, 10, 10, 10, 10, 10, 10, 10, "Ysmeralt of Loch"},                       // authored
    {53, 10, 10, 10, 10, 10, 10, 10, 10, "Kevrosai"},                               // authored
    {54, 50, 10, 10, 10, 10, 10, 10, 10, "Drossvek Cruiser"},                       // authored
    {55, 50, 10, 10, 10, 10, 10, 10, 10, "Drossvek Destroyer"},                     // authored
    {56, 70, 10, 10, 10, 10, 10, 10, 10, "Drossvek Defender"},                      // authored
    {57, 50, 10, 10, 10, 10, 10, 10, 10, "Drossvek Scout"},                         // authored
    {58, 10, 10, 10, 10, 10, 10, 10, 10, "Kessarium"},                              // authored
    {59, -40, -40, -40, -40, -40, -40, -40, -40, "Kessarium(Stunned)"},             // authored
    {60, 10, 10, 10, 10, 10, 10, 10, 10, "Tarrimon"},                               // authored
    {61, 10, 10, 10, 10, 10, 10, 10, 10, "Dosseki"},                                // authored
    {62, 10, 10, 10, 10, 10, 10, 10, 10, "Veskari Vitrelle"},                       // authored
    {63, 10, 10, 10, 10, 10, 55, 10, 10, "Anemo Specter"},                          // authored
    {64, 10, 10, 10, 10, 10, 10, 10, 55, "Geo Specter"},                            // authored
    {65, 10, 10, 55, 10, 10, 10, 10, 10, "Hydro Specter"},                          // authored
    {66, 10, 10, 50, 10, 10, 10, 10, 10, "Hydro Echo Boar"},                        // authored
    {67, 10, 10, 50, 10, 10, 10, 10, 10, "Hydro Echo Crane"},                       // authored
    {68, 10, 10, 50, 10, 10, 10, 10, 10, "Hydro Echo Crab"},                        // authored
    {69, 10, 10, 50, 10, 10, 10, 10, 10, "Hydro Echo Ferret"},                      // authored
    {70, 10, 10, 50, 10, 10, 10, 10, 10, "Hydro Echo Finch"},                       // authored
    {71, 10, 10, 50, 10, 10, 10, 10, 10, "Hydro Echo Frog"},                        // authored
    {72, 10, 10, 50, 10, 10, 10, 10, 10, "Hydro Echo Mallard"},                     // authored
    {73, 10, 10, 50, 10, 10, 10, 10, 10, "Hydro Echo Raptor"},                      // authored
    {74, 50, 10, 10, 10, 10, 10, 10, 10, "Drossvek Grader"},                        // authored
    {75, 10, 999, 10, 10, 10, 10, 10, 10, "Large Pyro Slime"},                      // authored
    {76, 10, 10, 999, 10, 10, 10, 10, 10, "Large Hydro Slime"},                     // authored
    {77, 10, 10, 10, 999, 10, 10, 10, 10, "Large Dendro Slime"},                    // authored
    {78, 10, 10, 10, 10, 999, 10, 10, 10, "Large Electro Slime"},                   // authored
    {79, 10, 10, 10, 10, 10, 999, 10, 10, "Large Anemo Slime"},                     // authored
    {80, 10, 10, 10, 10, 10, 10, 999, 10, "Large Cryo Slime"},                      // authored
    {81, 10, 10, 10, 10, 10, 10, 10, 999, "Large Geo Slime"},                       // authored
    {82, 10, 10, 10, 10, 999, 10, 10, 10, "Mutant Electro Slime"},                  // authored
    {83, 10, 10, 10, 10, 10, 10, 10, 10, "Primordial Thalvarn"},                    // authored
    {84, 10, 10, 10, 10, 50, 10, 10, 10, "Zelbrin Thalvarn"},                       // authored
    {85, 10, 10, 10, 10, 10, 10, 50, 10, "Crysmo Thalvarn"},                        // authored
    {86, 10, 10, 10, 10, 10, 10, 10, 10, "Vorstrel"},                               // authored
    {87, 10, 10, 10, 10, 10, 10, 10, 10, "Golden Lykmarr(Normal)"},                 // authored
    {88, 40, 40, 40, 40, 40, 40, 40, 40, "Golden Lykmarr(Essence Eater)"},          // authored
    {89, 10, 10, 10, 10, 10, 10, 10, 50, "Grisvane Rivzar Whelp(Normal)"},          // authored
    {90, 40, 40, 40, 40, 40, 40, 40, 80, "Grisvane Rivzar Whelp(Essence Eater)"},   // authored
    {91, 10, 10, 10, 10, 10, 10, 10, 70, "Grisvane Rivzar(Normal)"},                // authored
    {92, 40, 40, 40, 40, 40, 40, 40, 90, "Grisvane Rivzar(Essence Eater)"},         // authored
    {93, 10, 50, 10, 10, 10, 10, 10, 10, "Volkerran Rivzar Whelp(Normal)"},         // authored
    {94, 40, 80, 40, 40, 40, 40, 40, 40, "Volkerran Rivzar Whelp(Essence Eater)"},  // authored
    {95, 10, 70, 10, 10, 10, 10, 10, 10, "Volkerran Rivzar(Normal)"},               // authored
    {96, 40, 90, 40, 40, 40, 40, 40, 40, "Volkerran Rivzar(Essence Eater)"},        // authored
    {97, 10, 10, 10, 10, 10, 10, 10, 10, "Fennick Phase1(Normal)"},                 // authored
    {98, -20, -20, -20, -20, -20, -20, -20, -20, "Fennick Phase1(Stunned)"},        // authored
    {99, 10, 10, 10, 10, 10, 10, 10, 10, "Fennick Phase2(Normal)"},                 // authored
    {100, -40, -40, -40, -40, -40, -40, -40, -40, "Fennick Phase2(Stunned)"},       // authored
    {101, 10, 10, 10, 10, 10, 10, 10, 10, "Fennick Phase3"},                        // authored
    {102, 10, 10, 10, 10, 10, 10, 10, 10, "Vermessa Phase1"},                       // authored
    {103, 10, 10, 10, 10, 10, 10, 10, 10, "Vermessa Phase2"},                       // authored
    {104, 10, 10, 10, 10, 10, 10, 10, 10, "Oshravane(Normal)"},
    {105, 210, 210, 210, 210, 210, 210, 210, 210, "Oshravane(Umbral Sovereign)"},
    {106, -50, -50, -50, -50, -50, -50, -50, -50, "Oshravane(Stunned)"},                  // authored
    {107, 10, 10, 10, 10, 10, 10, 10, 10, "Theskar"},                                     // authored
    {108, 10, 10, 10, 10, 10, 10, 10, 10, "Primordial Thalvarn Hatchling"},               // authored
    {109, 10, 10, 10, 10, 50, 10, 10, 10, "Zelbrin Thalvarn Hatchling"},                  // authored
    {110, 10, 10, 10, 10, 10, 10, 50, 10, "Crysmo Thalvarn Hatchling"},                   // authored
    {111, 10, 10, 10, 10, 10, 10, 10, 10, "Umbrosk: Line Breaker"},                       // authored
    {112, 40, 10, 10, 10, 10, 10, 10, 10, "Umbrosk: Defender"},                           // authored
    {113, 10, 10, 10, 10, 10, 10, 10, 10, "Umbrosk: Standard Bearer"},                    // authored
    {114, 10, 10, 10, 10, 10, 10, 10, 10, "Ossirant"},                                    // authored
    {115, 10, 10, 10, 10, 55, 10, 10, 10, "Electro Specter"},                             // authored
    {116, 10, 10, 10, 55, 10, 10, 10, 10, "Dendro Specter"},                              // authored
    {117, 10, 55, 10, 10, 10, 10, 10, 10, "Pyro Specter"},                                // authored
    {118, 10, 10, 10, 10, 10, 10, 55, 10, "Cryo Specter"},                                // authored
    {119, 10, 10, 50, 10, 10, 10, 10, 10, "Grounded Hydrospordel"},                       // authored
    {120, 10, 10, 10, 10, 10, 10, 10, 50, "Grounded Geospordel"},                         // authored
    {121, 10, 10, 10, 10, 10, 10, 10, 10, "Ornivex"},                                     // authored
    {122, -10, -10, -10, -10, -10, -10, -10, -10, "Ornivex(Stunned)"},                    // authored
    {123, 10, 10, 10, 35, 10, 10, 10, 10, "Drifting Dendro Sporecap"},                    // authored
    {124, 10, 10, 35, 10, 10, 10, 10, 10, "Drifting Hydro Sporecap"},                     // authored
    {125, 10, 10, 10, 50, 10, 10, 10, 10, "Winged Dendrospordel"},                        // authored
    {126, 10, 10, 10, 10, 10, 10, 50, 10, "Winged Cryospordel"},                          // authored
    {127, 10, 10, 10, 10, 35, 10, 10, 10, "Spinning Electro Sporecap"},                   // authored
    {128, 10, 35, 10, 10, 10, 10, 10, 10, "Spinning Pyro Sporecap"},                      // authored
    {129, 10, 10, 10, 10, 10, 10, 35, 10, "Spinning Cyro Sporecap"},                      // authored
    {130, 10, 10, 10, 10, 10, 35, 10, 10, "Springy Anemo Sporecap"},                      // authored
    {131, 10, 10, 10, 10, 35, 10, 10, 10, "Springy Electro Sporecap"},                    // authored
    {132, 10, 35, 10, 10, 10, 10, 10, 10, "Springy Pyro Sporecap"},                       // authored
    {133, 10, 10, 10, 10, 10, 10, 10, 35, "Springy Geo Sporecap"},                        // authored
    {134, 10, 10, 10, 10, 10, 10, 10, 10, "Skorrith Drake"},                              // authored
    {135, 130, 130, 130, 130, 130, 130, 130, 130, "Skorrith Drake(Beginning of Fight)"},  // authored
    {136, 10, 10, 10, 10, 10, 10, 10, 10, "Quarrendax"},                                  // authored
    {137, 170, 170, 170, 170, 170, 170, 170, 170, "Quarrendax(Invisible)"},               // authored
    {138, 110, 110, 110, 110, 110, 110, 110, 110, "Quarrendax(Beginning of Fight)"},      // authored
    {139, 10, 10, 10, 10, 10, 10, 10, 10, "Sanctrel Red Vulture(Base)"},                  // authored
    {140, 40, 40, 40, 40, 40, 40, 40, 40, "Sanctrel Red Vulture(Engulfing Form)"},        // authored
    {141, 10, 10, 10, 10, 10, 10, 10, 10, "Sanctrel Scorpion(Base)"},                     // authored
    {142, 40, 40, 40, 40, 40, 40, 40, 40, "Sanctrel Scorpion(Engulfing Form)"},           // authored
    {143, 10, 10, 10, 10, 10, 10, 10, 10, "Sanctrel Quillith(Base)"},                     // authored
    {144, 40, 40, 40, 40, 40, 40, 40, 40, "Sanctrel Quillith(Engulfing Form)"},           // authored
    {145, 10, 10, 10, 75, 10, 10, 10, 10, "Dendro Cubrael"},                              // authored
    {146, 10, 10, 10, 10, 50, 10, 10, 10, "Prellvoth(Phase 1)"},
    {147, 30, 30, 30, 30, 90, 30, 30, 30, "Prellvoth(Phase 2 Base)"},
    {148, 230, 230, 230, 230, 290, 230, 230, 230, "Prellvoth(Phase 2 Shielded)"},
    {149, -140, -140, -140, -140, -80, -140, -140, -140, "Prellvoth(Phase 2 Paralyzed)"},
    {150, 25, 25, 25, 25, 25, 60, 25, 25, "Qorvanesh"},
};

// Proves at compile time that a type number can serve as an array position. It compares each row's
// stored type with its index plus one, so a duplicate, a gap or two swapped rows makes it false.
// If the row of type 60 were deleted, for example, type 61 would move to index 59, where 60 is
// expected. Only the type column is examined: two resistances written in the wrong order, or a
// wrong display name, pass unnoticed and have to be checked by eye against the column order above
// the table.
constexpr bool typesAreOneToN() {
  // The index is a size_t to match std::size, while the stored type is compared as an int, hence
  // the cast before adding one. Index 0 must hold type 1 and index 149 must hold type 150. The
  // function returns at the first mismatch, so a failed build does not tell which row is wrong;
  // look for the first break in the numbering.
  for (std::size_t i = 0; i < std::size(kEnemies); ++i)
    if (kEnemies[i].type != static_cast<int>(i) + 1) return false;
  // This is also the answer for a table with no mismatching row because it is too short, since a
  // table cut off after type 100 is still numbered 1 to 100. The row count therefore has to be
  // checked separately in the assertion below.
  return true;
}
// The two conditions cover different mistakes: the count catches rows lost from or added at the
// end, the function catches wrong numbering inside. To add an enemy, append it as type 151 and
// raise the count to 151 here. Inserting it in the middle would mean renumbering every later row,
// and any caller that kept a type number would then get a different enemy. Both operands are
// constant expressions, so the check costs nothing at run time, and findEnemy relies on it instead
// of comparing the type again.
static_assert(std::size(kEnemies) == 150 && typesAreOneToN());

}  // namespace

// Returns a view of the table and copies no rows. The array has static storage duration, so the
// span and pointers taken from it stay valid until the program ends, and the const element type
// keeps callers from writing to it. Position and type differ by one: element 0 is type 1, element
// 24 is type 25. The name differs from enemyInfo below only in the case of one letter; this one
// takes no argument and yields all rows, the other takes a type and yields one.
std::span<const EnemyInfo> enemyinfo() { return kEnemies; }

// Use this lookup when an unknown type has to be told apart from a known one. A state of an enemy
// is reached by its own type, and the distance between the two types is not fixed: Pyro Spindrel
// is 20 and its stunned row is 22, while Kessarium is 58 and its stunned row is 59. The
// resistances do not shift by one common amount either. From type 20 to 22 physical goes from 30
// to -10, pyro from 50 to 20 and hydro from 10 to -10, so a state cannot be computed from the base
// row.
const EnemyInfo* findEnemy(int type) {
  // Both ends are tested because types start at 1, not 0: type 0 and negative types fail the first
  // test, 151 fails the second, and 1 and 150 pass. The size is cast to int so that the comparison
  // stays signed. The test must come before the subtraction below, which would otherwise turn type
  // 0 into index -1.
  if (type < 1 || type > static_cast<int>(std::size(kEnemies))) return nullptr;
  // Type 25 becomes index 24, the shielded Veskari Skirmisher with 110 in every column. The
  // pointer refers into the static table, so the caller must not delete it and may keep it for as
  // long as the program runs.
  return &kEnemies[type - 1];
}

// Variant for callers that need a row in every case and do not want to test for null. The returned
// reference is into the static table and stays valid. An unknown type is not reported, but the row
// still shows it: for a request of 0 or 151 the type field of the result is 1, which differs from
// the number asked for.
const EnemyInfo& enemyInfo(int type) {
  const EnemyInfo* e = findEnemy(type);
  // The fallback is the row of type 1, with 10 in all eight columns. Whatever is placed first in
  // the table therefore also supplies the resistances for unknown types, so editing that row
  // changes both cases. The dereference is reached only when findEnemy found a row.
  return e ? *e : kEnemies[0];
}

}  // namespace qm
