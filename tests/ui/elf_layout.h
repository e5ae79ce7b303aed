#pragma once
// Where the parts of a 64-bit ELF file lie, as its headers say: for the tests
// that cut the real network module short or change its headers at chosen
// places.
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace qmtest {

inline Elf64_Ehdr elfHeader(const std::string& file) {
  Elf64_Ehdr h = {};
  std::memcpy(&h, file.data(), std::min(file.size(), sizeof h));
  return h;
}

inline std::vector<Elf64_Phdr> programHeaders(const std::string& file) {
  const Elf64_Ehdr h = elfHeader(file);
  std::vector<Elf64_Phdr> out(h.e_phnum);
  for (std::size_t i = 0; i < out.size(); ++i)
    std::memcpy(&out[i], file.data() + h.e_phoff + i * sizeof(Elf64_Phdr), sizeof(Elf64_Phdr));
  return out;
}

// The index of the loaded segment with the most bytes in the file: a cut in
// its middle leaves the pages after it past the end.
inline std::size_t largestLoadedSegment(const std::vector<Elf64_Phdr>& segments) {
  std::size_t best = segments.size();
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (segments[i].p_type == PT_LOAD && (best == segments.size() || segments[i].p_filesz > segments[best].p_filesz))
      best = i;
  return best;
}

// Where the first entry of the dynamic section with `tag` lies in the file,
// or 0 when there is none.
inline std::size_t dynamicEntry(const std::string& file, Elf64_Sxword tag) {
  for (const Elf64_Phdr& segment : programHeaders(file))
    if (segment.p_type == PT_DYNAMIC)
      for (std::size_t at = segment.p_offset; at + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz;
           at += sizeof(Elf64_Dyn)) {
        Elf64_Dyn entry;
        std::memcpy(&entry, file.data() + at, sizeof entry);
        if (entry.d_tag == tag) return at;
        if (entry.d_tag == DT_NULL) break;
      }
  return 0;
}

// Where the address `address` of the loaded file lies in the file.
inline std::size_t fileOffset(const std::string& file, Elf64_Addr address) {
  for (const Elf64_Phdr& segment : programHeaders(file))
    if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz)
      return segment.p_offset + (address - segment.p_vaddr);
  return 0;
}

}  // namespace qmtest
