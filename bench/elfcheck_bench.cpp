// The network module's check as the app makes it before the load
// (qm::CheckedModule: opened, its headers checked, its names read for the
// token that needs its own folder), on a file: the built module, and modules
// of 0.5, 1 and 16 MiB whose many needed names all start at one long name
// with no NUL. The argument is the crafted module's size in KiB.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/elfcheck.h"
#include "tests/ui/elf_crafted.h"

namespace {

// A folder of its own, removed at the end.
struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm_elf_bench.XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

void check(benchmark::State& st, const std::string& path) {
  for (auto _ : st) {
    qm::CheckedModule module(path);
    benchmark::DoNotOptimize(module.fault());
  }
}

void BM_ModuleCheckBuilt(benchmark::State& st) { check(st, QM_TRANSPORT_PATH); }
BENCHMARK(BM_ModuleCheckBuilt)->Unit(benchmark::kMicrosecond);

void BM_ModuleCheckManyNamesOfOne(benchmark::State& st) {
  static const Folder folder;
  const auto size = static_cast<std::size_t>(st.range(0)) << 10;
  const std::string path = (folder.path / ("many-" + std::to_string(size) + ".so")).string();
  if (!std::filesystem::exists(path)) std::ofstream(path, std::ios::binary) << qmtest::manyNamesOfOneModule(size);
  check(st, path);
}
BENCHMARK(BM_ModuleCheckManyNamesOfOne)->Arg(512)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond);

}  // namespace
