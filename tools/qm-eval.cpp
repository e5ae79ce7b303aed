// qm-eval: evaluates the calculation state from a JSON request on stdin.
// A developer tool for tests and benchmarks. Exit status 2 on bad input.
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/buildcode.h"
#include "calc/engine.h"
#include "calc/state.h"

using nlohmann::json;
using ordered_json = nlohmann::ordered_json;

namespace {

struct Fail {
  std::string msg;
};

[[noreturn]] void fail(const std::string& m) { throw Fail{m}; }

std::string str(const json& v, const char* what) {
  if (!v.is_string()) fail(std::string(what) + " must be a string");
  return v.get<std::string>();
}

void runCalls(qm::CalcState& s, const json& calls) {
  if (!calls.is_array()) fail("\"calls\" must be an array");
  for (const auto& c : calls) {
    if (!c.is_array() || c.empty()) fail("each call must be a non-empty array");
    const std::string op = str(c[0], "call name");
    if (op == "buildcalc" && c.size() == 1) {
      qm::buildcalc(s);
    } else if (op == "weaponstatcontrol" && c.size() == 2) {
      qm::weaponstatcontrol(s, str(c[1], "weapon key"));
    } else if (op == "artifactstatcontrol" && c.size() == 3) {
      qm::artifactstatcontrol(s, str(c[1], "slot"), str(c[2], "set key"));
    } else {
      fail("unknown call or wrong argument count: " + c.dump());
    }
  }
}

ordered_json evaluate(const json& in) {
  if (!in.is_object()) fail("input must be a JSON object");
  static const char* known[] = {"build", "set", "calls", "run", "get", "damage", "export", "lines"};
  for (auto it = in.begin(); it != in.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) fail("unknown key \"" + it.key() + "\"");
  }
  qm::CalcState s;
  ordered_json out = ordered_json::object();

  if (in.contains("build")) {
    const json& code = in["build"];
    if (!code.is_string() && !code.is_object()) fail("\"build\" must be a build code string or object");
    qm::BuildResult r =
        code.is_string() ? qm::setbuild(s, code.get<std::string>()) : qm::setbuildJson(s, code);
    if (!r.ok) fail(r.error);
  }
  if (in.contains("set")) {
    const json& set = in["set"];
    if (!set.is_object()) fail("\"set\" must be an object");
    for (auto it = set.begin(); it != set.end(); ++it) {
      std::string err = qm::setVar(s, it.key(), it.value());
      if (!err.empty()) fail(err);
    }
  }
  if (in.contains("calls")) runCalls(s, in["calls"]);
  bool run = true;
  if (in.contains("run")) {
    if (!in["run"].is_boolean()) fail("\"run\" must be true or false");
    run = in["run"].get<bool>();
  }
  if (run) qm::buildcalc(s);
  if (in.contains("get")) {
    const json& get = in["get"];
    ordered_json values = ordered_json::object();
    if (get.is_string() && get.get<std::string>() == "*") {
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
  if (in.contains("damage")) fail("\"damage\" is not available yet");
  if (in.contains("export")) {
    if (!in["export"].is_boolean()) fail("\"export\" must be true or false");
    if (in["export"].get<bool>()) out["buildcode"] = qm::exportdata(s);
  }
  if (in.contains("lines")) fail("\"lines\" is not available yet");
  return out;
}

}  // namespace

int main() {
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  json in = json::parse(text, nullptr, false);
  if (in.is_discarded()) {
    std::cerr << "qm-eval: input is not valid JSON\n";
    return 2;
  }
  try {
    std::cout << evaluate(in).dump() << "\n";
  } catch (const Fail& f) {
    std::cerr << "qm-eval: " << f.msg << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "qm-eval: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
