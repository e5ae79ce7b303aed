// The check that keeps a network module cut short from the dynamic loader
// (app/elfcheck.h), on the real module: whole, cut at every length, and with
// headers that do not hold up.
#include <elf.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/elfcheck.h"
#include "tests/ui/elf_layout.h"

namespace {

std::string realModule() {
  std::ifstream in(QM_TRANSPORT_PATH, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The check on the first `size` bytes of `file`, read as from a file that
// holds only those.
std::optional<std::string> faultOf(const std::string& file, std::size_t size) {
  const std::string_view held(file.data(), size);
  return qm::elfFault(size, [held](std::uint64_t offset, void* into, std::size_t bytes) {
    if (offset > held.size() || bytes > held.size() - offset) return false;
    std::memcpy(into, held.data() + offset, bytes);
    return true;
  });
}
std::optional<std::string> faultOf(const std::string& file) { return faultOf(file, file.size()); }

template <typename T>
void put(std::string& file, std::size_t at, const T& value) {
  std::memcpy(file.data() + at, &value, sizeof value);
}

TEST(ElfCheck, TheWholeModulePassesAndEveryCutOfItIsRefused) {
  const std::string module = realModule();
  ASSERT_GT(module.size(), sizeof(Elf64_Ehdr));
  EXPECT_EQ(faultOf(module), std::nullopt);
  // The loader reads nothing of a file shorter than its magic: its own
  // refusal ("file too short") stands.
  for (std::size_t size = 0; size < SELFMAG; ++size) EXPECT_EQ(faultOf(module, size), std::nullopt) << size;
  std::size_t passed = 0;
  for (std::size_t size = SELFMAG; size < module.size(); ++size) {
    const std::optional<std::string> fault = faultOf(module, size);
    if (!fault ||
        fault->find("the file is cut short: it ends at byte " + std::to_string(size) + ", before the end of ") != 0)
      ++passed;
  }
  EXPECT_EQ(passed, 0u) << "cuts not refused as cut short";
}

TEST(ElfCheck, ACutIsToldByThePartItCuts) {
  const std::string module = realModule();
  const Elf64_Ehdr header = qmtest::elfHeader(module);
  const std::vector<Elf64_Phdr> segments = qmtest::programHeaders(module);
  const std::size_t loaded = qmtest::largestLoadedSegment(segments);
  ASSERT_LT(loaded, segments.size());
  const Elf64_Phdr& load = segments[loaded];
  const std::uint64_t tableEnd = header.e_shoff + std::uint64_t{header.e_shnum} * header.e_shentsize;
  ASSERT_EQ(tableEnd, module.size()) << "the section headers are not at the end";
  struct Case {
    const char* label;
    std::uint64_t size;
    std::string before;
  };
  const Case cases[] = {
      {"inside the identification", 10, "its ELF header at byte 64"},
      {"inside the ELF header", sizeof(Elf64_Ehdr) - 1, "its ELF header at byte 64"},
      {"inside the program headers", header.e_phoff + sizeof(Elf64_Phdr) + 3,
       "its program headers at byte " + std::to_string(header.e_phoff + header.e_phnum * sizeof(Elf64_Phdr))},
      {"inside a loaded segment's data", load.p_offset + load.p_filesz / 2,
       "segment " + std::to_string(loaded) + " at byte " + std::to_string(load.p_offset + load.p_filesz)},
      {"a byte before the end", module.size() - 1, "its section headers at byte " + std::to_string(module.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(faultOf(module, c.size),
              "the file is cut short: it ends at byte " + std::to_string(c.size) + ", before the end of " + c.before);
  }
}

// Headers that name what no file can hold, or that this check cannot read,
// are refused, each with its reason; a file that is no ELF file is the
// loader's to refuse.
TEST(ElfCheck, HeadersThatDoNotHoldUpAreRefusedWithTheirReason) {
  const std::string module = realModule();
  const Elf64_Ehdr header = qmtest::elfHeader(module);
  const std::size_t loaded = qmtest::largestLoadedSegment(qmtest::programHeaders(module));
  const std::size_t loadedAt = header.e_phoff + loaded * sizeof(Elf64_Phdr);
  constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    const char* label;
    std::function<void(std::string&)> change;
    std::optional<std::string> fault;
  };
  const std::string otherKind = "not a 64-bit little-endian ELF file, the only kind this program loads";
  const Case cases[] = {
      {"no ELF magic", [](std::string& f) { f[1] = 'X'; }, std::nullopt},
      {"32-bit", [](std::string& f) { f[EI_CLASS] = ELFCLASS32; }, otherKind},
      {"big-endian", [](std::string& f) { f[EI_DATA] = ELFDATA2MSB; }, otherKind},
      {"program headers of another size",
       [](std::string& f) { put(f, offsetof(Elf64_Ehdr, e_phentsize), Elf64_Half{32}); },
       "its program headers are 32 bytes each, not 56"},
      {"program headers past any offset", [](std::string& f) { put(f, offsetof(Elf64_Ehdr, e_phoff), kLast - 8); },
       "the file is damaged: the end of its program headers is past any offset a file can have"},
      {"a segment past any offset",
       [&](std::string& f) { put(f, loadedAt + offsetof(Elf64_Phdr, p_offset), kLast - 8); },
       "the file is damaged: the end of segment " + std::to_string(loaded) + " is past any offset a file can have"},
      {"more sections than any file holds",
       [&](std::string& f) {
         put(f, offsetof(Elf64_Ehdr, e_shnum), Elf64_Half{0});
         put(f, header.e_shoff + offsetof(Elf64_Shdr, sh_size), kLast / 2);
       },
       "the file is damaged: the end of its section headers is past any offset a file can have"},
      {"a section past the end",
       [&](std::string& f) {
         const std::size_t second = header.e_shoff + sizeof(Elf64_Shdr);
         put(f, second + offsetof(Elf64_Shdr, sh_offset), std::uint64_t{f.size() - 1});
         put(f, second + offsetof(Elf64_Shdr, sh_size), std::uint64_t{2});
       },
       "the file is cut short: it ends at byte " + std::to_string(module.size()) +
           ", before the end of section 1 at byte " + std::to_string(module.size() + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string file = module;
    c.change(file);
    EXPECT_EQ(faultOf(file), c.fault);
  }
}

}  // namespace
