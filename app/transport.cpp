#include "app/transport.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace qm {

namespace {

// The folder of the running program, or empty when it cannot be read.
std::filesystem::path programFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

// The folders the program's own libraries are searched in: its run path,
// LD_LIBRARY_PATH and the system's, in that order.
std::vector<std::string> programSearchPath() {
  std::vector<std::string> out;
  void* self = dlopen(nullptr, RTLD_NOW);
  if (!self) return out;
  Dl_serinfo size;
  if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(self, RTLD_DI_SERINFO, info) == 0)
      for (unsigned i = 0; i < info->dls_cnt; ++i)
        if (info->dls_serpath[i].dls_name && *info->dls_serpath[i].dls_name)
          out.emplace_back(info->dls_serpath[i].dls_name);
  }
  dlclose(self);
  return out;
}

struct Library {
  TransportFactory make = nullptr;
  std::string error;
};

// Opened once and kept: a transfer's code must outlive every transport.
const Library& library() {
  static const Library lib = [] {
    Library l;
    void* handle = nullptr;
    if (const std::filesystem::path folder = programFolder(); !folder.empty())
      handle = dlopen((folder / kTransportLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
    // Else in the folders of the program's run path, named whole: a bare
    // name searches the run path of whoever calls dlopen, which is a
    // sanitizer's runtime or a profiler's, not the program, once they wrap it.
    if (!handle)
      for (const std::string& folder : programSearchPath()) {
        handle = dlopen((std::filesystem::path(folder) / kTransportLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) break;
      }
    // Else where the system says.
    if (!handle) handle = dlopen(kTransportLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      l.error = why ? why : kTransportLibrary;
      return l;
    }
    l.make = reinterpret_cast<TransportFactory>(dlsym(handle, kTransportFactory));
    if (!l.make) l.error = std::string(kTransportLibrary) + " has no " + kTransportFactory;
    return l;
  }();
  return lib;
}

}  // namespace

std::unique_ptr<Transport> openTransport(std::string& error) {
  const Library& lib = library();
  if (!lib.make) {
    error = lib.error;
    return nullptr;
  }
  std::unique_ptr<Transport> transport(lib.make());
  if (!transport) error = "libcurl could not be set up";
  return transport;
}

}  // namespace qm
