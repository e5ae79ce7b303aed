#include "app/elfcheck.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>

namespace qm {

// The headers are read as this machine stores its numbers.
static_assert(sizeof(void*) == 8 && std::endian::native == std::endian::little,
              "the module check reads 64-bit little-endian ELF files only: another platform adds its own kind");

namespace {

constexpr std::uint64_t kMaxOffset = std::numeric_limits<std::uint64_t>::max();

std::string damaged(const std::string& part) {
  return "the file is damaged: the end of " + part + " is past any offset a file can have";
}

// Why `length` bytes at `offset`, called `part`, are not all in a file of `size` bytes, or nothing.
std::optional<std::string> pastEnd(const std::string& part, std::uint64_t offset, std::uint64_t length,
                                   std::uint64_t size) {
  if (length <= size && offset <= size - length) return std::nullopt;
  if (length > kMaxOffset - offset) return damaged(part);
  return "the file is cut short: it ends at byte " + std::to_string(size) + ", before the end of " + part +
         " at byte " + std::to_string(offset + length);
}

std::string unreadable(std::uint64_t offset) { return "the file could not be read at byte " + std::to_string(offset); }

std::string entriesOfSize(const char* table, std::size_t size, std::size_t expected) {
  return std::string("its ") + table + " are " + std::to_string(size) + " bytes each, not " + std::to_string(expected);
}

}  // namespace

std::optional<std::string> elfFault(std::uint64_t size, const ReadAt& read) {
  unsigned char ident[EI_NIDENT] = {};
  const auto identBytes = static_cast<std::size_t>(std::min<std::uint64_t>(size, EI_NIDENT));
  if (identBytes < SELFMAG) return std::nullopt;
  if (!read(0, ident, identBytes)) return unreadable(0);
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) return std::nullopt;
  if (identBytes > EI_DATA && (ident[EI_CLASS] != ELFCLASS64 || ident[EI_DATA] != ELFDATA2LSB))
    return "not a 64-bit little-endian ELF file, the only kind this program loads";
  if (auto why = pastEnd("its ELF header", 0, sizeof(Elf64_Ehdr), size)) return why;
  Elf64_Ehdr header;
  if (!read(0, &header, sizeof header)) return unreadable(0);

  if (header.e_phnum > 0) {
    if (header.e_phentsize != sizeof(Elf64_Phdr))
      return entriesOfSize("program headers", header.e_phentsize, sizeof(Elf64_Phdr));
    if (auto why = pastEnd("its program headers", header.e_phoff, header.e_phnum * sizeof(Elf64_Phdr), size))
      return why;
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
      Elf64_Phdr segment;
      const std::uint64_t at = header.e_phoff + i * sizeof segment;
      if (!read(at, &segment, sizeof segment)) return unreadable(at);
      if (segment.p_type == PT_NULL) continue;
      if (auto why = pastEnd("segment " + std::to_string(i), segment.p_offset, segment.p_filesz, size)) return why;
    }
  }

  // The loader reads no section, but a file cut there is a copy cut short all the same.
  if (header.e_shoff != 0) {
    if (header.e_shentsize != sizeof(Elf64_Shdr))
      return entriesOfSize("section headers", header.e_shentsize, sizeof(Elf64_Shdr));
    std::uint64_t count = header.e_shnum;
    if (count == 0) {
      // Too many to count in the header: section 0's size holds the count.
      if (auto why = pastEnd("its section headers", header.e_shoff, sizeof(Elf64_Shdr), size)) return why;
      Elf64_Shdr first;
      if (!read(header.e_shoff, &first, sizeof first)) return unreadable(header.e_shoff);
      count = first.sh_size;
      if (count > kMaxOffset / sizeof(Elf64_Shdr)) return damaged("its section headers");
    }
    if (auto why = pastEnd("its section headers", header.e_shoff, count * sizeof(Elf64_Shdr), size)) return why;
    for (std::uint64_t i = 0; i < count; ++i) {
      Elf64_Shdr section;
      const std::uint64_t at = header.e_shoff + i * sizeof section;
      if (!read(at, &section, sizeof section)) return unreadable(at);
      if (section.sh_type == SHT_NULL || section.sh_type == SHT_NOBITS) continue;
      if (auto why = pastEnd("section " + std::to_string(i), section.sh_offset, section.sh_size, size)) return why;
    }
  }
  return std::nullopt;
}

std::optional<std::string> elfFileFault(const std::string& path) {
  // Without waiting: a FIFO in its place is the loader's to refuse.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> fault;
  struct stat st = {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    fault = elfFault(static_cast<std::uint64_t>(st.st_size), [fd](std::uint64_t offset, void* into, std::size_t bytes) {
      auto* to = static_cast<char*>(into);
      while (bytes > 0) {
        const ssize_t got = ::pread(fd, to, bytes, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        to += got;
        offset += static_cast<std::uint64_t>(got);
        bytes -= static_cast<std::size_t>(got);
      }
      return true;
    });
  }
  ::close(fd);
  if (fault) return path + ": " + *fault;
  return std::nullopt;
}

}  // namespace qm
