// qm-eval: evaluates the calculation state from a JSON request on stdin.
// A developer tool for tests and benchmarks. Exit status 2 on bad input.
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "appcore/buildcode.h"
#include "appcore/rating.h"
#include "appcore/reply.h"
#include "appcore/translations.h"
#include "calc/analysis.h"
#include "calc/card.h"
#include "calc/cardlines.h"
#include "appcore/contentlists.h"
#include "appcore/savedbuilds.h"
#include "calc/damage.h"
#include "calc/damagepanels.h"
#include "calc/engine.h"
#include "calc/options.h"
#include "calc/state.h"

using nlohmann::json;
using ordered_json = nlohmann::ordered_json;

namespace {

// Turns one JSON request into one line of JSON results by running the calculation on a fresh
// state. main reads all of the input, checks its depth and syntax, and passes it to evaluate,
// which takes the steps in a fixed order whatever the order of the keys: build, set, calls,
// recalculation, then the outputs. The steps that calculate share one CalcState, so an output sees
// what the earlier steps left there. Input that a check refuses goes through fail, whose exception
// ends the run in main, so a request gives either its whole result or only an error message.
struct Fail {
  std::string msg;
};

// As this never returns, code after a check can rely on it: evalDamage dereferences the parsed
// element right after testing it.
[[noreturn]] void fail(const std::string& m) { throw Fail{m}; }

// The second argument names the value in the message: a number given as a slot fails with "slot
// must be a string".
std::string str(const json& v, const char* what) {
  if (!v.is_string()) fail(std::string(what) + " must be a string");
  return v.get<std::string>();
}

// Runs the calls in array order on the same state, so a later call works on what the earlier ones
// left. A bad entry stops the run with the calls before it already applied; that does no harm, as
// the state is dropped with the error.
void runCalls(qm::CalcState& s, const json& calls) {
  if (!calls.is_array()) fail("\"calls\" must be an array");
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const json& c = calls[i];
    if (!c.is_array() || c.empty()) fail("each call must be a non-empty array");
    const std::string op = str(c[0], "call name");
    // The sizes count the name as well as the arguments, so a call with one argument has size 2.
    if (op == "buildcalc" && c.size() == 1) {
      qm::buildcalc(s);
    } else if (op == "weaponstatcontrol" && c.size() == 2) {
      qm::weaponstatcontrol(s, str(c[1], "weapon key"));
    } else if (op == "artifactstatcontrol" && c.size() == 3) {
      qm::artifactstatcontrol(s, str(c[1], "slot"), str(c[2], "set key"));
    } else {
      // The position, not the value: a value may be nested too deep to print.
      fail("unknown call or wrong argument count at calls[" + std::to_string(i) + "]");
    }
  }
}

// The "damage" step: every line in the three critical modes. Element, type
// and term shapes are checked; optional keys take the formula's defaults.
ordered_json evalDamage(const qm::CalcState& s, const json& lines) {
  if (!lines.is_array()) fail("\"damage\" must be an array of lines");
  static const char* keys[] = {"terms",        "bonus",       "element",   "type",          "alonebonusCD",
                               "alonebonusCR", "bonusstring", "ignoreDef", "ignorereaction"};
  // A missing key gives 0.0, but a key that is present with null is an error, as null is not a
  // number.
  auto number = [](const json& line, const char* key) {
    if (!line.contains(key)) return 0.0;
    if (!line[key].is_number()) fail(std::string("damage line: \"") + key + "\" must be a number");
    return line[key].get<double>();
  };
  ordered_json out = ordered_json::array();
  // Both lists are reused from line to line. They must be cleared at the start of each line, or
  // one line's terms and bonuses would be added to the next.
  std::vector<qm::BaseSectionItem> terms;
  std::vector<double> bonus;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const json& line = lines[i];
    // The position for error messages, counted from 0: a bad first term in the third line is
    // reported at damage[2].terms[0].
    const std::string at = "damage[" + std::to_string(i) + "]";
    if (!line.is_object()) fail("each damage line must be an object");
    for (auto it = line.begin(); it != line.end(); ++it) {
      // An unknown key is refused rather than ignored; otherwise a misspelt optional key would
      // quietly give the result for its default.
      bool ok = false;
      for (const char* k : keys) ok = ok || it.key() == k;
      if (!ok) fail("damage line: unknown key \"" + it.key() + "\"");
    }
    terms.clear();
    bonus.clear();
    if (line.contains("terms")) {
      if (!line["terms"].is_array()) fail("damage line: \"terms\" must be an array");
      const json& ts = line["terms"];
      for (std::size_t k = 0; k < ts.size(); ++k) {
        const json& t = ts[k];
        // A null entry is skipped, here and in the bonus list below, so [[1.5, "x"], null] gives
        // one term and no error.
        if (t.is_null()) continue;
        if (!t.is_array() || t.size() != 2 || !t[0].is_number() || !t[1].is_string())
          fail("damage line: each term must be [ratio, type], not so at " + at + ".terms[" + std::to_string(k) + "]");
        terms.emplace_back(t[0].get<double>(), t[1].get<std::string>());
      }
    }
    if (line.contains("bonus")) {
      if (!line["bonus"].is_array()) fail("damage line: \"bonus\" must be an array");
      const json& bs = line["bonus"];
      for (std::size_t k = 0; k < bs.size(); ++k) {
        const json& b = bs[k];
        if (b.is_null()) continue;
        if (!b.is_number())
          fail("damage line: bonus entry is not a number at " + at + ".bonus[" + std::to_string(k) + "]");
        bonus.push_back(b.get<double>());
      }
    }
    if (!line.contains("element")) fail("damage line: \"element\" is missing");
    const auto element = qm::parseElement(str(line["element"], "damage line element"));
    if (!element) fail("damage line: unknown element at " + at + ".element");
    if (!line.contains("type")) fail("damage line: \"type\" is missing");
    const auto type = qm::parseAttackType(str(line["type"], "damage line type"));
    if (!type) fail("damage line: unknown attack type at " + at + ".type");
    // The three numbers are set for every line, to 0 when their key is missing. bonusstring and
    // ignorereaction are assigned only when given and otherwise keep what HitOptions starts with.
    qm::HitOptions opt;
    opt.alonebonusCD = number(line, "alonebonusCD");
    opt.alonebonusCR = number(line, "alonebonusCR");
    opt.ignoreDef = number(line, "ignoreDef");
    if (line.contains("bonusstring"))
      opt.bonusstring = qm::parseBonusString(str(line["bonusstring"], "damage line bonusstring"));
    if (line.contains("ignorereaction")) {
      if (!line["ignorereaction"].is_boolean()) fail("damage line: \"ignorereaction\" must be true or false");
      opt.ignorereaction = line["ignorereaction"].get<bool>();
    }
    const qm::DamageTriple d = qm::calcDMGAll(s, terms, bonus, *element, *type, opt);
    out.push_back({{"nc", d.nc}, {"exp", d.exp}, {"c", d.c}});
  }
  return out;
}

// A missing key counts as false, while a value that is present but not a boolean, null included,
// is an error.
bool flag(const json& in, const char* key) {
  if (!in.contains(key)) return false;
  if (!in[key].is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
  return in[key].get<bool>();
}

// The damage card's keys, each on the state as the steps before left it.
void evalCard(qm::CalcState& s, const json& in, ordered_json& out) {
  if (flag(in, "cardLines")) {
    ordered_json lines = ordered_json::array();
    for (const qm::CardLine& l : qm::cardLines(s)) {
      lines.push_back({{"label", l.label},
                       {"nc", l.values.nc},
                       {"exp", l.values.exp},
                       {"c", l.values.c},
                       {"texts", l.texts},
                       {"bars", l.bars}});
    }
    out["cardLines"] = lines;
  }
  // Taken before the replies below are applied, so the query never reflects rating texts that this
  // same request stores.
  if (flag(in, "ratingQuery")) out["ratingQuery"] = qm::ratingQuery(s);
  if (in.contains("ratingReply")) {
    const json& replies = in["ratingReply"];
    if (!replies.is_array()) fail("\"ratingReply\" must be an array of [status, body] pairs");
    ordered_json rating = ordered_json::array();
    // Starts from the texts in the state and feeds each reply the result of the one before. The
    // output has one entry per reply, so a reader can follow the sequence, for example a failed
    // reply after a good one.
    qm::RatingTexts texts = qm::ratingTexts(s);
    for (const json& r : replies) {
      if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || !r[1].is_string())
        fail("each rating reply must be [status, body]");
      qm::HttpReply reply;
      reply.status = r[0].get<int>();
      reply.body = r[1].get<std::string>();
      texts = qm::applyRatingReply(texts, reply).texts;
      rating.push_back({{"rank", texts.rank}, {"total", texts.total}, {"pieces", texts.pieces}});
    }
    // Only the texts after the last reply reach the state. With an empty list of replies the texts
    // just read from the state are stored again.
    qm::storeRatingTexts(s, texts);
    out["rating"] = rating;
  }
  if (in.contains("cardFileName")) {
    qm::LocalTime t;
    // The type is tested first, since get would throw the library's own error on a value that is
    // not a string. t is used only after parsing has succeeded.
    if (!in["cardFileName"].is_string() || !qm::parseLocalTime(in["cardFileName"].get<std::string>(), t))
      fail("\"cardFileName\" must be a local time \"yyyy-MM-ddTHH:mm:ss\"");
    out["cardFileName"] = qm::cardFileName(s.character, t);
  }
}

// The English texts of titles and labels. The page's English file words some
// texts more plainly than the system's own texts; the readers of this tool match
// the system's own, so those few keep their earlier wording from a table beside
// this tool. Keys stand for themselves when a file cannot be read.
const qm::Translations& english() {
  // Built on the first call and kept until the program ends, so the files are read once at most,
  // and not at all by a request that needs no texts.
  static const qm::Translations t = [] {
    qm::Translations tr;
    const auto read = [&tr](const std::string& path, const std::string& language) {
      std::ifstream f(path);
      std::stringstream text;
      text << f.rdbuf();
      // The insertion above reads through the file's buffer and sets its error flags on text, so f
      // still tells whether the file could be opened. A file that could not be is skipped without
      // an error.
      if (f) tr.load(language, text.str());
    };
    read(std::string(QM_ASSET_DIR) + "/" + qm::languageFile({"en", ""}), "en");
    // Loaded under a language name of its own, which keeps this table apart from the "en" texts
    // that evalOptions looks for.
    read(QM_EVAL_TITLES, "titles");
    tr.setLanguage("titles");
    return tr;
  }();
  return t;
}

// Gives the kind names that readers of the output see, which differ from the enumerators in
// places: loop is written as "combo" and valueRow as "value". A new kind needs a case here and one
// in evalLines, or its lines come out with an empty kind and no numbers.
std::string_view kindKey(qm::LineKind k) {
  switch (k) {
    case qm::LineKind::damage: return "damage";
    case qm::LineKind::loop: return "combo";
    case qm::LineKind::precomputed: return "fixed";
    case qm::LineKind::single: return "single";
    case qm::LineKind::valueRow: return "value";
    case qm::LineKind::reaction: return "reaction";
  }
  return "";
}

// The page's "Dmg scale" when it starts.
constexpr int kStartDmgScale = 10;

// The "lines" step: every line the damage panels show for the state, in page
// order, tile bodies included whether open or not.
ordered_json evalLines(const qm::CalcState& s) {
  const auto tr = [](std::string_view key) { return english().lookup(key); };
  ordered_json out = ordered_json::array();
  for (const qm::PanelDesc* panel : qm::damagePanels()) {
    if (!panel->shown(s)) continue;
    for (const qm::LineView& l : qm::shownLines(*panel, s)) {
      // Joins the title pieces that are not marked for translation, so pieces "Hit" (translated)
      // and " 120%" (not translated) give the ratio " 120%". The whole title is written
      // separately.
      std::string ratio;
      for (const qm::LabelPiece& p : l.title)
        if (!p.translate) ratio += p.text;
      ordered_json line = {{"panel", std::string(panel->titleKey)},
                           {"kind", std::string(kindKey(l.kind))},
                           {"title", qm::labelText(l.title, tr)},
                           {"ratio", ratio},
                           {"red", l.titleColour.hue == qm::kRed.hue}};  // red, or a combo's dark red
      // The keys that follow depend on the kind, so a reader must look at "kind" first.
      switch (l.kind) {
        case qm::LineKind::damage:
        // Falls through on purpose: damage and loop lines carry an element and the three values,
        // precomputed lines the same three values without an element.
        case qm::LineKind::loop: line["element"] = std::string(qm::toKey(l.element)); [[fallthrough]];
        case qm::LineKind::precomputed:
          line["nc"] = l.values.nc;
          line["exp"] = l.values.exp;
          line["c"] = l.values.c;
          break;
        // A line with one number keeps it in the nc field; the reaction case below reads it from
        // there too.
        case qm::LineKind::single: line["value"] = l.values.nc; break;
        // The width drawn: a scaled row's bar follows the value as a damage
        // bar does, at the page's starting scale.
        case qm::LineKind::valueRow:
          // An unscaled row has its width ready in the line, while a scaled one has it worked out
          // here from nc.
          line["value"] = l.scaled ? qm::damageBarWidth(l.values.nc, kStartDmgScale) : l.width;
          break;
        case qm::LineKind::reaction:
          line["label"] = qm::labelText(l.label, tr);
          line["value"] = l.values.nc;
          break;
      }
      out.push_back(std::move(line));
    }
  }
  return out;
}

// The "analysis" step: the blocks the panel analysis shows, in English.
ordered_json evalAnalysis(const qm::CalcState& s) {
  namespace an = qm::analysis;
  ordered_json out = ordered_json::array();
  for (const an::AnalysisView& v : an::analysisFor(s)) {
    // A notice block is written as its key alone, with neither title nor rows, so readers must
    // allow for both shapes.
    if (v.block->notice) {
      out.push_back({{"notice", std::string(an::kNoticeKey)}});
      continue;
    }
    ordered_json rows = ordered_json::array();
    // The same index reads the computed row and its description in the block, so the two lists
    // must run in the same order and the block must have at least as many rows.
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
      ordered_json cells = ordered_json::array();
      auto cell = [&](const qm::GainPair& p) {
        ordered_json c = ordered_json::object();
        c["label"] = qm::labelText(an::cellLabel(p));
        // JSON has no infinity or NaN, so such a gain is written as null; the text beside it still
        // says what the cell shows.
        c["gain"] = std::isfinite(p.gain) ? ordered_json(p.gain) : ordered_json(nullptr);
        c["text"] = qm::labelText(an::cellText(p));
        cells.push_back(c);
      };
      cell(v.rows[i].first);
      // The second cell is optional, so a row has one or two cells.
      if (v.rows[i].second) cell(*v.rows[i].second);
      rows.push_back({{"label", std::string(an::rowKindInfo(v.block->rows[i].kind).statKey)}, {"cells", cells}});
    }
    out.push_back({{"title", qm::labelText(an::targetLine(*v.block))}, {"rows", rows}});
  }
  return out;
}

// The "options" step: every control the Options card shows, as the English
// page shows it.
ordered_json evalOptions(const qm::CalcState& s) {
  const qm::Translations& en = english();
  // english() does not fail when its files are missing, and the labels would then come out as bare
  // keys. This step promises the page's English, so it stops instead.
  if (en.keys("en").empty()) fail("the English translations cannot be read");
  const qm::Translate tr = [&en](std::string_view key) { return en.lookup(key); };
  ordered_json out = ordered_json::array();
  for (const qm::opt::Listed& c : qm::opt::listOptions(s, tr)) {
    ordered_json o = {{"tile", c.tile}, {"kind", qm::opt::kindName(c.view.kind)}, {"label", c.view.label}};
    switch (c.view.kind) {
      case qm::opt::Kind::chip:
      case qm::opt::Kind::checkbox:
        o["selected"] = c.view.selected;
        // Written only when there is something in it, so a reader must take a missing "disabled"
        // as a control that is not disabled.
        if (!c.view.disabled.empty()) o["disabled"] = c.view.disabled;
        break;
      case qm::opt::Kind::slider:
      case qm::opt::Kind::dropdown:
      case qm::opt::Kind::field:
        // A value whose variable has var.d set is written as it is held. Any other, including one
        // without a descriptor, is cast to a whole number, so that 3.0 is printed as 3.
        if (c.view.desc && c.view.desc->var.d)
          o["value"] = c.view.value;
        else
          o["value"] = static_cast<long long>(c.view.value);
        break;
      case qm::opt::Kind::text: break;
    }
    out.push_back(std::move(o));
  }
  return out;
}

// The "requests" step: the path and query of each list request as sent.
ordered_json evalRequests(const json& requests) {
  if (!requests.is_array()) fail("\"requests\" must be an array");
  ordered_json out = ordered_json::array();
  for (const auto& r : requests) {
    if (!r.is_object()) fail("each request must be an object");
    for (auto it = r.begin(); it != r.end(); ++it)
      if (it.key() != "list" && it.key() != "page" && it.key() != "filter")
        fail("request: unknown key \"" + it.key() + "\"");
    if (!r.contains("list")) fail("request: \"list\" is missing");
    const auto list = qm::parseContentList(str(r["list"], "request list"));
    if (!list) fail("request: unknown list " + r["list"].dump());
    // Without a "page" key the request is for the first page.
    int page = 1;
    if (r.contains("page")) {
      // The range is checked as long long before the value is narrowed to int, so 5000000000 is
      // refused instead of wrapping to some other page. The upper limit of 1000000 fits an int.
      if (!r["page"].is_number_integer() || r["page"].get<long long>() < 1 || r["page"].get<long long>() > 1000000)
        fail("request: \"page\" must be a whole number from 1");
      page = r["page"].get<int>();
    }
    const std::string filter = r.contains("filter") ? str(r["filter"], "request filter") : "";
    out.push_back(qm::contentListPath(*list, page, filter));
  }
  return out;
}

// The "savedCards" step: the confirmed deletes in turn, then the band's cards.
ordered_json evalSavedCards(const json& in) {
  if (!in.is_object()) fail("\"savedCards\" must be an object");
  for (auto it = in.begin(); it != in.end(); ++it)
    if (it.key() != "items" && it.key() != "filter" && it.key() != "deletes")
      fail("savedCards: unknown key \"" + it.key() + "\"");
  std::vector<std::string> items;
  if (in.contains("items")) {
    if (!in["items"].is_array()) fail("savedCards: \"items\" must be an array of texts");
    for (const auto& t : in["items"]) items.push_back(str(t, "saved item"));
  }
  // Without a "filter" key the cards are listed under "ALL".
  const std::string filter = in.contains("filter") ? str(in["filter"], "savedCards filter") : "ALL";
  if (in.contains("deletes")) {
    if (!in["deletes"].is_array()) fail("savedCards: \"deletes\" must be an array");
    // The deletes change items one after another, so each works on the list as the one before left
    // it, and their order can matter.
    for (const auto& d : in["deletes"]) {
      if (!d.is_array() || d.size() != 2 || !d[0].is_number_integer() || !d[1].is_string())
        fail("savedCards: each delete must be [number, card text], got " + d.dump());
      qm::deleteSavedItem(items, d[0].get<int>(), d[1].get<std::string>());
    }
  }
  ordered_json cards = ordered_json::array();
  for (const qm::SavedCard& c : qm::savedCards(items, filter)) {
    ordered_json card = ordered_json::object();
    card["number"] = c.number;
    // An item without a build still gets its card, with null for the character.
    card["character"] = c.build ? ordered_json(*c.build->character) : ordered_json(nullptr);
    cards.push_back(std::move(card));
  }
  ordered_json out = ordered_json::object();
  out["cards"] = std::move(cards);
  // The list as it stands after the deletes and before any filter, so it can hold more entries
  // than the cards do.
  out["items"] = items;
  return out;
}

// Checks the top-level keys, brings the state up to date and then collects the outputs asked for.
// The keys of the result follow the order of the steps, not that of the request, because
// ordered_json keeps the order of insertion.
ordered_json evaluate(const json& in) {
  if (!in.is_object()) fail("input must be a JSON object");
  static const char* known[] = {"build",    "set",     "calls",     "run",         "get",         "damage",
                                "export",   "lines",   "cardLines", "ratingQuery", "ratingReply", "cardFileName",
                                "analysis", "options", "requests",  "savedCards"};
  // Done before any step runs, so a misspelt step is an error and not simply absent from the
  // result.
  for (auto it = in.begin(); it != in.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) fail("unknown key \"" + it.key() + "\"");
  }
  // Start where the app is once its window is up: the first page build has
  // equipped the start character's default weapon, so a weapon chosen by a
  // call below stays, as it does when the user picks one.
  qm::CalcState s;
  qm::buildcalc(s);
  ordered_json out = ordered_json::object();

  if (in.contains("build")) {
    const json& code = in["build"];
    if (!code.is_string() && !code.is_object()) fail("\"build\" must be a build code string or object");
    // A build code given as text and one given as an object take different readers, but both
    // change s in place and report failure through the same result.
    qm::BuildResult r = code.is_string() ? qm::setbuild(s, code.get<std::string>()) : qm::setbuildJson(s, code);
    if (!r.ok) fail(r.error);
  }
  if (in.contains("set")) {
    const json& set = in["set"];
    if (!set.is_object()) fail("\"set\" must be an object");
    // A plain json object is walked in sorted key order, so {"b": 1, "a": 2} sets a before b.
    // Where the order of changes matters, use "calls", which is an array.
    for (auto it = set.begin(); it != set.end(); ++it) {
      std::string err = qm::setVar(s, it.key(), it.value());
      if (!err.empty()) fail(err);
    }
  }
  if (in.contains("calls")) runCalls(s, in["calls"]);
  // True unless the request says otherwise, which is why flag(), with its default of false, is not
  // used here.
  bool run = true;
  if (in.contains("run")) {
    if (!in["run"].is_boolean()) fail("\"run\" must be true or false");
    run = in["run"].get<bool>();
  }
  // With "run" false the outputs show the state just as the build, set and calls steps left it,
  // without a last recalculation.
  if (run) qm::buildcalc(s);
  if (in.contains("get")) {
    const json& get = in["get"];
    ordered_json values = ordered_json::object();
    if (get.is_string() && get.get<std::string>() == "*") {
      // The names come from the variable list itself, so the lookup is dereferenced without a
      // test; names from the request are tested below.
      for (const auto& v : qm::allVars()) values[std::string(v.name)] = *qm::getVar(s, v.name);
    } else if (get.is_array()) {
      for (const auto& n : get) {
        const std::string name = str(n, "variable name");
        auto v = qm::getVar(s, name);
        if (!v) fail("unknown variable '" + name + "'");
        values[name] = *v;
      }
    } else {
      fail("\"get\" must be an array of names or \"*\"");
    }
    out["values"] = values;
  }
  if (in.contains("damage")) out["damage"] = evalDamage(s, in["damage"]);
  if (in.contains("export")) {
    if (!in["export"].is_boolean()) fail("\"export\" must be true or false");
    if (in["export"].get<bool>()) out["buildcode"] = qm::exportdata(s);
  }
  if (flag(in, "lines")) out["lines"] = evalLines(s);
  // Runs after the values, damage and build code are taken, so those never include rating texts
  // stored by "ratingReply" in the same request. The analysis and options steps below work on the
  // state after that store.
  evalCard(s, in, out);
  if (flag(in, "analysis")) out["analysis"] = evalAnalysis(s);
  if (flag(in, "options")) out["options"] = evalOptions(s);
  // This step and the next use only their own part of the request and not the calculation state.
  if (in.contains("requests")) out["requests"] = evalRequests(in["requests"]);
  if (in.contains("savedCards")) out["savedCards"] = evalSavedCards(in["savedCards"]);
  return out;
}

}  // namespace

int main() {
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration. Reading through the stream buffer also keeps whitespace, so byte positions in the
  // text match the input.
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  // Copying or printing a value recurses once per level: a deep input is
  // refused before it is read.
  if (auto at = qm::jsonTooDeepAt(text)) {
    std::cerr << "qm-eval: input nests deeper than " << qm::kMaxJsonDepth << " levels at byte " << *at << "\n";
    return 2;
  }
  // With exceptions turned off by the last argument, a syntax error gives a discarded value,
  // tested next.
  json in = json::parse(text, nullptr, false);
  if (in.is_discarded()) {
    std::cerr << "qm-eval: input is not valid JSON\n";
    return 2;
  }
  try {
    // The whole result is computed and turned into text before anything is written, so after an
    // error standard output stays empty.
    std::cout << evaluate(in).dump() << "\n";
  } catch (const Fail& f) {
    // Fail does not derive from std::exception, so it needs this handler of its own.
    std::cerr << "qm-eval: " << f.msg << "\n";
    return 2;
  } catch (const std::exception& e) {
    // Takes what the libraries throw, such as the JSON library's error when dump meets text that
    // is not valid UTF-8.
    std::cerr << "qm-eval: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
