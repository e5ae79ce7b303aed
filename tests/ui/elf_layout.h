#pragma once
// Where the parts of a 64-bit ELF file lie, as its headers say: for the tests
// that cut the real network module short at chosen places.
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

}  // namespace qmtest
