// Feeds arbitrary bytes to the showcase reply reader and applies every slot
// it fills. Checks that nothing crashes and that an entry the conversion
// refuses leaves the state untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "appcore/buildcode.h"
#include "appcore/showcase.h"
#include "calc/engine.h"
#include "calc/state.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::HttpReply reply;
  reply.status = 200;
  reply.body.assign(reinterpret_cast<const char*>(data), size);
  qm::ShowcaseFetch f = qm::parseShowcaseReply(reply);
  if (!f.ok) {
    check(f.error.starts_with("Error: "));
    return 0;
  }
  // What the import keeps of a reply: a copy and its text.
  const nlohmann::ordered_json copy = f.data;
  check(copy.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).size() > 1);

  const qm::ShowcaseSlots slots = qm::showcaseSlots(f.data);
  for (int i = -1; i <= qm::kShowcaseSlotCount; ++i) {
    qm::CalcState s;
    s.aggravateOn = true;
    const std::string before = qm::exportdata(s);
    qm::ShowcaseApply r = qm::setpanelfromuid(s, slots, i, f.data);
    if (!r.ok) {
      check(r.error.starts_with("Error: "));
      check(qm::exportdata(s) == before);
      continue;
    }
    check(r.theme >= 0);
    check(s.normalatklv >= 1 && s.normalatklv <= qm::kMaxTalentLevel);
    check(s.eskilllv >= 1 && s.eskilllv <= qm::kMaxTalentLevel);
    check(s.eburstlv >= 1 && s.eburstlv <= qm::kMaxTalentLevel);
    // A converted build is a build code that reads back.
    const std::string code = qm::exportdata(s);
    qm::CalcState t;
    check(qm::setbuild(t, code).ok);
    check(qm::exportdata(t) == code);
    qm::buildcalc(s);
  }
  return 0;
}
