// Loads a network module through the app's check in a process of its own, so
// that a test can run the loader with an audit library (LD_AUDIT):
//   qm_module_probe MODULE DESCRIPTORS
// DESCRIPTORS is the folder that names open files by number. Prints "loaded,
// interface version N" (its entry point's answer) or "not loaded: ERROR".
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/elfcheck.h"
#include "app/transport.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MODULE DESCRIPTORS\n", argv[0]);
    return 2;
  }
  qm::CheckedModule module(argv[1], argv[2]);
  std::string error;
  void* handle = module.load(RTLD_NOW | RTLD_LOCAL, error);
  if (!handle) {
    std::printf("not loaded: %s\n", error.c_str());
    return 0;
  }
  const auto entry = reinterpret_cast<qm::TransportEntry>(dlsym(handle, qm::kTransportEntry));
  if (!entry) {
    std::printf("loaded, no entry point\n");
    return 0;
  }
  qm::TransportEngine* made = nullptr;
  const int version = entry(qm::kTransportInterfaceVersion, &made);
  std::unique_ptr<qm::TransportEngine> engine(version == qm::kTransportInterfaceVersion ? made : nullptr);
  std::printf("loaded, interface version %d\n", version);
  return 0;
}
