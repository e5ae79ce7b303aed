// An audit library for the network module's loader tests (LD_AUDIT): the
// first time the loader is asked for the file QMTEST_SWAP_INTO, or for an open
// file by its descriptor's name, it renames QMTEST_SWAP_FROM into that place,
// just before the loader opens it: the rename that comes between the last
// look at a path and the loader's own open().
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) unsigned la_version(unsigned) { return LAV_CURRENT; }

extern "C" __attribute__((visibility("default"))) char* la_objsearch(const char* name, std::uintptr_t*, unsigned flag) {
  static bool swapped = false;
  const char* into = std::getenv("QMTEST_SWAP_INTO");
  const char* from = std::getenv("QMTEST_SWAP_FROM");
  constexpr char kDescriptors[] = "/proc/self/fd/";
  if (!swapped && flag == LA_SER_ORIG && into && from &&
      (std::strcmp(name, into) == 0 || std::strncmp(name, kDescriptors, sizeof kDescriptors - 1) == 0)) {
    swapped = true;
    if (std::rename(from, into) != 0) std::perror("swap");
  }
  return const_cast<char*>(name);
}
