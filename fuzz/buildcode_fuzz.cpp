// Feeds arbitrary bytes to the build-code reader. Checks that it never
// crashes, that a refused code leaves the state untouched, and that an
// accepted code writes back a code that reads to the same inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "appcore/buildcode.h"
#include "calc/engine.h"
#include "calc/state.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qm::CalcState s;
  s.character = "sivette";
  s.aggravateOn = true;
  const std::string before = qm::exportdata(s);

  qm::BuildResult r = qm::setbuild(s, text);
  if (!r.ok) {
    check(r.error.starts_with("Error: "));
    check(qm::exportdata(s) == before);
    check(s.character == "sivette" && s.aggravateOn && !s.keepweaponOnce);
    return 0;
  }
  check(r.theme >= 0 && r.theme <= 28);
  check(s.keepweaponOnce && s.aggravateOn);

  const std::string code = qm::exportdata(s);
  qm::CalcState t;
  qm::BuildResult again = qm::setbuild(t, code);
  check(again.ok && again.capped.empty());
  check(qm::exportdata(t) == code);

  // A code the reader accepts goes on to the page build.
  qm::buildcalc(s);
  return 0;
}
