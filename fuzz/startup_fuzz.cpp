// Feeds arbitrary bytes to the start-up reply readers: the version and the
// notice reply (the input split at its first NUL byte, or the whole input for
// both) and the share reply. Checks that nothing crashes and that a reply is
// either taken whole or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "appcore/buildexchange.h"
#include "appcore/reply.h"
#include "appcore/startupreplies.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string_view first = input.substr(0, cut);
  const std::string_view second = cut == std::string_view::npos ? input : input.substr(cut + 1);

  qm::HttpReply version{200, std::string(first), ""};
  qm::VersionInfo v = qm::parseVersionReply(version, "2.8");
  if (v.ok) {
    check(v.error.empty());
    check(qm::parseVersionNumber(v.serverversion).has_value());
    check(v.newversionOn == (2.8 < *qm::parseVersionNumber(v.serverversion)));
  } else {
    check(!v.error.empty());
  }

  qm::HttpReply notice{200, std::string(second), ""};
  for (const char* suffix : {"cn", "en", "jp"}) {
    qm::NoticeTexts n = qm::parseNoticeReply(notice, suffix);
    check(n.ok == n.error.empty());
  }

  qm::ShareReply s = qm::parseShareReply(notice);
  check(s.ok ? !s.id.empty() && s.error.empty() : !s.error.empty());

  // The depth check agrees with its position form.
  check(qm::jsonNestedWithin(input) == !qm::jsonTooDeepAt(input).has_value());
  return 0;
}
