#pragma once
// A chip that shows an amount, turned on and off: the numbers its text shows
// and how each stat row moves, so a test can check that some row moves by
// each number. Any section's chips can be checked this way.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/engine.h"
#include "calc/options.h"
#include "calc/state.h"
#include "calc/statpanels.h"

namespace qmtest {

// A number a chip's text shows, and half its last digit: the text rounds
// the amount to that.
struct ShownNumber {
  double value = 0.0;  // negative after a minus ("- 10%")
  double half = 0.5;
  std::size_t at = 0, length = 0;  // where its digits stand in the text
};

// The numbers of a text, such as "12", "4.5" or "- 1.80".
inline std::vector<ShownNumber> shownNumbers(const std::string& text) {
  static const std::regex number(R"(\d+(?:\.(\d+))?)");
  std::vector<ShownNumber> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    const auto at = static_cast<std::size_t>(it->position());
    const std::string_view before = std::string_view(text).substr(0, at);
    const bool minus = before.ends_with("-") || before.ends_with("- ");
    const int decimals = (*it)[1].matched ? static_cast<int>((*it)[1].length()) : 0;
    out.push_back({(minus ? -1 : 1) * std::stod(it->str()), 0.5 * std::pow(10.0, -decimals), at,
                   static_cast<std::size_t>(it->length())});
  }
  return out;
}

// How one row of a stat, or one enemy RES, moved.
struct RowMove {
  std::string where;  // "atk row 12", "RES Pyro"
  double by = 0.0;
  // The amounts a shown n % can stand for in this row: n as is, n % of a
  // stat, a reaction's fraction n / 100, or RES taken away.
  std::vector<double> per1;  // what one unit of the shown number adds
};

// Every row that the engine sums and every enemy RES that differs between
// the two built states.
inline std::vector<RowMove> rowMoves(const qm::CalcState& off, const qm::CalcState& on) {
  using qm::panels::Stat;
  std::vector<RowMove> out;
  const auto amount = [](const qm::panels::Row& r, const qm::CalcState& s) {
    if (!r.when(s)) return 0.0;
    return r.value(s) + (r.extra.isZero() ? 0.0 : r.extra(s));
  };
  for (int k = 0; k < qm::panels::kStatCount; ++k) {
    const Stat stat = static_cast<Stat>(k);
    const bool reaction = k >= static_cast<int>(Stat::vaporize);
    std::vector<double> per1{reaction ? 0.01 : 1.0};
    if (stat == Stat::atk)
      per1.insert(per1.end(), {on.baseATK / 100.0, on.finalHP / 100, on.finalDEF / 100, on.finalEM / 100.0});
    if (stat == Stat::hp) per1.push_back(on.baseHP / 100.0);
    if (stat == Stat::def) per1.push_back(on.baseDEF / 100.0);
    const auto rows = qm::panels::statTable(stat).rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (const double by = amount(rows[i], on) - amount(rows[i], off); by != 0.0)
        out.push_back({"stat " + std::to_string(k) + " row " + std::to_string(i), by, per1});
  }
  for (const qm::panels::ResistanceColumn& c : qm::panels::resistanceColumns())
    if (const int by = on.*c.value - off.*c.value; by != 0)
      out.push_back({"RES " + std::string(c.key), static_cast<double>(by), {1.0}});
  return out;
}

// Whether some row moved by the shown number, read as that row reads it.
inline bool someRowMovesBy(const std::vector<RowMove>& moves, const ShownNumber& n) {
  if (std::fabs(n.value) <= n.half) return true;  // a shown 0 adds nothing
  for (const RowMove& m : moves)
    for (double unit : m.per1) {
      const double lo = (n.value - n.half) * unit, hi = (n.value + n.half) * unit;
      const double tolerance = 1e-9 * std::max(1.0, std::fabs(m.by));
      if (m.by >= std::min(lo, hi) - tolerance && m.by <= std::max(lo, hi) + tolerance) return true;
    }
  return false;
}

inline std::string describe(const std::vector<RowMove>& moves) {
  std::string out;
  for (const RowMove& m : moves) out += " [" + m.where + " by " + std::to_string(m.by) + "]";
  return out.empty() ? " nothing moved" : out;
}

// A chip of a section: its text and the flag it stands for.
struct FlagChip {
  const qm::opt::Control* control = nullptr;
  bool qm::CalcState::*flag = nullptr;
};

// The chips of the section shown for `s` that stand for a flag: a toggle
// chip's own variable, or for a chip that only shows its flag, the one of
// `candidates` that its drawn state follows.
inline std::vector<FlagChip> flagChips(const qm::opt::Section& sec, const qm::CalcState& s,
                                       const std::vector<bool qm::CalcState::*>& candidates) {
  std::vector<qm::opt::ControlView> views;
  qm::opt::evaluate(sec, s, {}, views);
  std::vector<FlagChip> out;
  for (const qm::opt::ControlView& v : views) {
    if (!v.visible || !v.desc || v.kind != qm::opt::Kind::chip || !v.disabled.empty()) continue;
    if (v.desc->var.b) {
      out.push_back({v.desc, v.desc->var.b});
      continue;
    }
    for (bool qm::CalcState::*f : candidates) {
      qm::CalcState a = s, b = s;
      a.*f = false, b.*f = true;
      if (!v.desc->selected(a) && v.desc->selected(b)) {
        out.push_back({v.desc, f});
        break;
      }
    }
  }
  return out;
}

// The English text of a key, as the user reads it; the key where English lacks it.
inline std::string english(std::string_view key) {
  static const nlohmann::json en = [] {
    std::ifstream in(std::filesystem::path(QM_SOURCE_DIR) / "assets/langs/en.json");
    return nlohmann::json::parse(in);
  }();
  const auto it = en.find(std::string(key));
  return it != en.end() && it->is_string() ? it->get<std::string>() : std::string(key);
}

// The chip's text for the state in English.
inline std::string chipText(const qm::opt::Section& sec, const qm::CalcState& s, const qm::opt::Control* c) {
  std::vector<qm::opt::ControlView> views;
  qm::opt::evaluate(sec, s, english, views);
  for (const qm::opt::ControlView& v : views)
    if (v.desc == c) return v.label;
  return {};
}

// The state with the chip's flag set as a tap sets it (its handler runs; a
// chip that only shows its flag gets it written), after the engine ran.
inline qm::CalcState withChip(qm::CalcState s, const FlagChip& chip, bool on) {
  if (chip.control->var.b && chip.control->tap != qm::opt::Tap::none && chip.control->tap != qm::opt::Tap::rebuild)
    qm::opt::applyTap(*chip.control, s, {on, 0, {}});
  else
    s.*chip.flag = on;
  qm::buildcalc(s);
  return s;
}

// A number a chip's text shows that is no amount the engine adds, or not
// while this chip alone is turned: the start of the chip's text, the number
// (NaN: any), where it holds (a part of the case's name; empty: anywhere), and why.
struct NotAnAmount {
  std::string_view chip;
  double number;
  std::string_view why;
  std::string_view when = {};
};

// A number a chip's text shows as part of a name or a count, not as an
// amount: the words it stands in, as the user reads them ("2 set:", "(C6)",
// "for 12s"), and why.
struct InAName {
  std::string_view words;
  std::string_view why;
};

// Whether the number stands inside the words somewhere in the text.
inline bool standsIn(std::string_view text, const ShownNumber& n, std::string_view words) {
  for (std::size_t at = text.find(words); at != std::string_view::npos; at = text.find(words, at + 1))
    if (at <= n.at && n.at + n.length <= at + words.size()) return true;
  return false;
}

// The numbers of a section's chips that are not checked, each named with
// its reason. An entry that no chip's number matches any more is a fault of
// the list: expectEverySkipUsed names it.
struct Skips {
  std::vector<NotAnAmount> amounts;
  std::vector<InAName> names;
  // Chips whose number is written against the word after it on purpose: the
  // start of the chip's text and why. Any other chip's number stands apart
  // from the word after it (but the "s" of seconds), as the user reads it.
  std::vector<InAName> runOn = {};
  std::set<const void*> used = {};

  bool runsOnByDesign(std::string_view text) {
    for (const InAName& x : runOn)
      if (text.starts_with(x.words)) return used.insert(&x), true;
    return false;
  }

  bool skips(std::string_view text, const ShownNumber& n, const std::string& where) {
    for (const InAName& x : names)
      if (standsIn(text, n, x.words)) return used.insert(&x), true;
    for (const NotAnAmount& x : amounts)
      if (text.starts_with(x.chip) && (std::isnan(x.number) || x.number == n.value) &&
          where.find(x.when) != std::string::npos)
        return used.insert(&x), true;
    return false;
  }
  void expectEverySkipUsed() const {
    for (const InAName& x : names) EXPECT_TRUE(used.count(&x)) << "no chip shows a number in \"" << x.words << "\"";
    for (const InAName& x : runOn) EXPECT_TRUE(used.count(&x)) << "no chip \"" << x.words << "\" runs on";
    for (const NotAnAmount& x : amounts)
      EXPECT_TRUE(used.count(&x)) << "no chip \"" << x.chip << "\" shows " << x.number << " (" << x.when << ")";
  }
};

// Turns each chip of the section shown for `s` off and on and expects some
// stat row (or enemy RES) to move by each number its English text shows, but
// the numbers `skips` names.
inline void expectChipsMoveTheirRows(const qm::opt::Section& sec, const qm::CalcState& s,
                                     const std::vector<bool qm::CalcState::*>& candidates, Skips& skips,
                                     const std::string& where) {
  for (const FlagChip& chip : flagChips(sec, s, candidates)) {
    const qm::CalcState off = withChip(s, chip, false), on = withChip(s, chip, true);
    const std::string text = chipText(sec, on, chip.control);
    const std::vector<RowMove> moves = rowMoves(off, on);
    for (const ShownNumber& n : shownNumbers(text)) {
      const std::string_view after = std::string_view(text).substr(n.at + n.length);
      const auto letter = [&](std::size_t k) {
        return k < after.size() && std::isalpha(static_cast<unsigned char>(after[k]));
      };
      if (letter(0) && !(after[0] == 's' && !letter(1)) && !skips.runsOnByDesign(text))
        ADD_FAILURE() << where << ": \"" << text << "\" runs " << n.value << " into the word after it";
      if (skips.skips(text, n, where)) continue;
      EXPECT_TRUE(someRowMovesBy(moves, n))
          << where << ": \"" << text << "\" shows " << n.value << ";" << describe(moves);
    }
  }
}

}  // namespace qmtest
