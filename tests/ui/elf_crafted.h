#pragma once
// A shared object made whole from its parts: one loaded segment holds its
// headers, its dynamic section and, last in the file, its string table. For
// the tests and benchmarks of the names a module's dynamic section reads
// from that table; the loader maps it and looks for the libraries it needs.
#include <elf.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qmtest {

// A module whose dynamic section holds `names` (DT_NEEDED, DT_RUNPATH, ...:
// each an offset into the table) and says its string table, `strings`, is
// `stringsSize` bytes long (DT_STRSZ), more than the file holds or less.
inline std::string craftedModule(const std::vector<Elf64_Dyn>& names, const std::string& strings,
                                 std::uint64_t stringsSize) {
  constexpr std::size_t kSegments = 2;
  const std::size_t dynamicAt = sizeof(Elf64_Ehdr) + kSegments * sizeof(Elf64_Phdr);
  const std::size_t dynamicSize = (names.size() + 3) * sizeof(Elf64_Dyn);
  const std::size_t stringsAt = dynamicAt + dynamicSize;
  std::string file(stringsAt, '\0');
  file += strings;

  Elf64_Ehdr header = {};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_DYN;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_phoff = sizeof(Elf64_Ehdr);
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_phentsize = sizeof(Elf64_Phdr);
  header.e_phnum = kSegments;
  std::memcpy(file.data(), &header, sizeof header);

  // Its addresses are its offsets.
  Elf64_Phdr segments[kSegments] = {};
  segments[0].p_type = PT_LOAD;
  segments[0].p_flags = PF_R;
  segments[0].p_filesz = segments[0].p_memsz = file.size();
  segments[0].p_align = 0x1000;
  segments[1].p_type = PT_DYNAMIC;
  segments[1].p_flags = PF_R;
  segments[1].p_offset = segments[1].p_vaddr = dynamicAt;
  segments[1].p_filesz = segments[1].p_memsz = dynamicSize;
  segments[1].p_align = alignof(Elf64_Dyn);
  std::memcpy(file.data() + header.e_phoff, segments, sizeof segments);

  std::vector<Elf64_Dyn> dynamic = names;
  dynamic.push_back({DT_STRTAB, {stringsAt}});
  dynamic.push_back({DT_STRSZ, {stringsSize}});
  dynamic.push_back({DT_NULL, {0}});
  std::memcpy(file.data() + dynamicAt, dynamic.data(), dynamicSize);
  return file;
}

// A module of about `size` bytes that needs a library by the same long name
// as often as its dynamic section holds, each at the table's start: a table
// of half its size with no NUL, ending in `tail`.
inline std::string manyNamesOfOneModule(std::size_t size, const std::string& tail = "") {
  const std::size_t stringsSize = size / 2;
  const std::vector<Elf64_Dyn> names(stringsSize / sizeof(Elf64_Dyn), Elf64_Dyn{DT_NEEDED, {0}});
  const std::string strings = std::string(stringsSize - tail.size(), 'a') + tail;
  return craftedModule(names, strings, strings.size());
}

}  // namespace qmtest
