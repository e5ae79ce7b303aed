#pragma once
// The ten sub-stats an artifact piece can roll, declared once. Crossed with
// the five pieces they give the state's variables (variables.def), the
// editors' table (equipment.h), the showcase reader, the rating query and the
// engine's percent values. Macros only: variables.def includes this.
//
//   X(piece, stem, type, zero, showcase property)
//
// in the order the state and the build code keep them: stat<piece><stem>
// holds the value and stat<piece><stem>On whether the piece has it.
#define QM_SUBSTATS(X, n)                                      \
  X(n, atkpercent, double, 0.0, "FIGHT_PROP_ATTACK_PERCENT")   \
  X(n, hppercent, double, 0.0, "FIGHT_PROP_HP_PERCENT")        \
  X(n, defpercent, double, 0.0, "FIGHT_PROP_DEFENSE_PERCENT")  \
  X(n, CDpercent, double, 0.0, "FIGHT_PROP_CRITICAL_HURT")     \
  X(n, CRpercent, double, 0.0, "FIGHT_PROP_CRITICAL")          \
  X(n, EM, int, 0, "FIGHT_PROP_ELEMENT_MASTERY")               \
  X(n, ERpercent, double, 0.0, "FIGHT_PROP_CHARGE_EFFICIENCY") \
  X(n, atk, int, 0, "FIGHT_PROP_ATTACK")                       \
  X(n, hp, int, 0, "FIGHT_PROP_HP")                            \
  X(n, def, int, 0, "FIGHT_PROP_DEFENSE")

// X(piece, args...) for each piece in turn: Flower, Plume, Sands, Goblet, Circlet.
#define QM_PIECES(X, ...) X(1, __VA_ARGS__) X(2, __VA_ARGS__) X(3, __VA_ARGS__) X(4, __VA_ARGS__) X(5, __VA_ARGS__)

// For variables.def: the saved flag and value of each sub-stat of piece n,
// and the output holding what a percent sub-stat adds (stat<n><stem>value).
#define QM_SUBSTAT_STATE(n, stem, type, zero, id)             \
  QM_VAR(bool, stat##n##stem##On, false, saved, codeRequired) \
  QM_VAR(type, stat##n##stem, zero, saved, codeRequired)
#define QM_PIECE_SUBSTATS(n) QM_SUBSTATS(QM_SUBSTAT_STATE, n)
#define QM_SUBSTAT_VALUE(n, stem) QM_VAR(double, stat##n##stem##value, 0.0, output)
