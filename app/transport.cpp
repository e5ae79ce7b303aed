#include "app/transport.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace qm {

namespace {

// The folder of the running program, or empty when it cannot be read.
std::filesystem::path programFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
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
    // Else where the program's run path (or the system) says.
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
