#include "app/elfcheck.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// The headers are read as this machine stores its numbers.
static_assert(sizeof(void*) == 8 && std::endian::native == std::endian::little,
              "the module check reads 64-bit little-endian ELF files only: another platform adds its own kind");

namespace {

// No file reaches past the largest offset a file can have.
constexpr std::uint64_t kMaxOffset = std::numeric_limits<off_t>::max();

// More sections than any module has: its headers are damaged, and walking
// them would hold the check on a sparse file of any size.
constexpr std::uint64_t kMostSections = std::uint64_t{1} << 20;

// Header table entries read at once: a few KiB a read, not one read each.
constexpr std::size_t kEntriesPerRead = 64;

std::string damaged(const std::string& part) {
  return "the file is damaged: the end of " + part + " is past any offset a file can have";
}

// Whether `length` bytes at `offset` are all in a file of `size` bytes.
bool inFile(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return length <= size && offset <= size - length;
}

// Why `length` bytes at `offset`, called `part`, are not all in a file of `size` bytes, or nothing.
std::optional<std::string> pastEnd(const std::string& part, std::uint64_t offset, std::uint64_t length,
                                   std::uint64_t size) {
  if (inFile(offset, length, size)) return std::nullopt;
  if (offset > kMaxOffset || length > kMaxOffset - offset) return damaged(part);
  return "the file is cut short: it ends at byte " + std::to_string(size) + ", before the end of " + part +
         " at byte " + std::to_string(offset + length);
}

std::string unreadable(std::uint64_t offset) { return "the file could not be read at byte " + std::to_string(offset); }

std::string entriesOfSize(const char* table, std::size_t size, std::size_t expected) {
  return std::string("its ") + table + " are " + std::to_string(size) + " bytes each, not " + std::to_string(expected);
}

// Hands the `count` entries of a table at `offset`, which lies in the file,
// to `each(index, entry)` until it returns true. The offset it could not
// read at, or nothing.
template <typename Entry, typename Each>
std::optional<std::uint64_t> walk(const ReadAt& read, std::uint64_t offset, std::uint64_t count, Each each) {
  Entry entries[kEntriesPerRead];
  for (std::uint64_t i = 0; i < count;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kEntriesPerRead, count - i));
    const std::uint64_t at = offset + i * sizeof(Entry);
    if (!read(at, entries, n * sizeof(Entry))) return at;
    for (std::size_t k = 0; k < n; ++k, ++i)
      if (each(i, entries[k])) return std::nullopt;
  }
  return std::nullopt;
}

// The first fault `each(index, entry)` finds in the `count` entries of a
// table at `offset`, which lies in the file.
template <typename Entry, typename Each>
std::optional<std::string> firstFault(const ReadAt& read, std::uint64_t offset, std::uint64_t count, Each each) {
  std::optional<std::string> fault;
  if (const auto at = walk<Entry>(read, offset, count, [&](std::uint64_t i, const Entry& entry) {
        fault = each(i, entry);
        return fault.has_value();
      }))
    return unreadable(*at);
  return fault;
}

// Whether a loader's name holds the token it replaces with the folder of the
// object that names it.
bool namesOrigin(std::string_view name) {
  return name.find("$ORIGIN") != std::string::npos || name.find("${ORIGIN}") != std::string::npos;
}

// Bytes of the string table read at once.
constexpr std::size_t kStringsPerRead = std::size_t{64} << 10;

// What the names at the `offsets` of the string table of `tableSize` bytes
// at `tableAt` hold; each name runs to its NUL or to the table's end. Many
// names may share the bytes of one long name, and reading each name whole
// held the check, and the transport's thread, for minutes: one pass reads
// each byte at most once. A name that starts inside another one is the end
// of it, so only the first name of each run up to a NUL is followed, and
// bytes no name reaches are never read. Nothing when a read fails before a
// token is found.
std::optional<LoaderNames> namesFrom(const ReadAt& read, std::uint64_t tableAt, std::uint64_t tableSize,
                                     std::vector<std::uint64_t> offsets) {
  LoaderNames out;
  std::sort(offsets.begin(), offsets.end());
  auto next = offsets.begin();
  // A token across a read's start starts at most this many bytes before it.
  constexpr std::size_t kCarried = sizeof "${ORIGIN}" - 2;
  const auto chunkSize = static_cast<std::size_t>(std::min<std::uint64_t>(kStringsPerRead, tableSize));
  const auto chunk = std::make_unique_for_overwrite<char[]>(chunkSize);
  std::uint64_t chunkAt = 0;
  std::uint64_t chunkEnd = 0;
  std::uint64_t at = 0;
  // Where the name followed starts, while one is.
  std::optional<std::uint64_t> name;
  // The last bytes read of the name followed.
  std::string carried;
  for (;;) {
    if (!name) {
      while (next != offsets.end() && *next < at) ++next;
      if (next == offsets.end() || *next >= tableSize) return out;
      at = *next;
      name = at;
      carried.clear();
    }
    // The name followed is cut at the table's end.
    if (at >= tableSize) {
      out.longest = std::max(out.longest, tableSize - *name);
      return out;
    }
    if (at >= chunkEnd) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize, tableSize - at));
      // What was found before stands.
      if (!read(tableAt + at, chunk.get(), n)) return out.namesOrigin ? std::optional(out) : std::nullopt;
      chunkAt = at;
      chunkEnd = at + n;
    }
    const char* from = chunk.get() + (at - chunkAt);
    const auto left = static_cast<std::size_t>(chunkEnd - at);
    const auto* nul = static_cast<const char*>(std::memchr(from, '\0', left));
    const std::string_view part(from, nul ? static_cast<std::size_t>(nul - from) : left);
    if (namesOrigin(part)) out.namesOrigin = true;
    if (!carried.empty()) {
      // A token across the previous read's end.
      std::string across = carried;
      across.append(part.substr(0, kCarried));
      if (namesOrigin(across)) out.namesOrigin = true;
    }
    at += part.size();
    if (nul) {
      out.longest = std::max(out.longest, at - *name);
      name.reset();
      ++at;
    } else if (part.size() >= kCarried) {
      carried.assign(part.substr(part.size() - kCarried));
    } else {
      carried.append(part);
      carried.erase(0, carried.size() - std::min(carried.size(), kCarried));
    }
  }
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
    if (auto why = firstFault<Elf64_Phdr>(
            read, header.e_phoff, header.e_phnum,
            [size](std::uint64_t i, const Elf64_Phdr& segment) -> std::optional<std::string> {
              if (segment.p_type == PT_NULL) return std::nullopt;
              return pastEnd("segment " + std::to_string(i), segment.p_offset, segment.p_filesz, size);
            }))
      return why;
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
      if (count > kMostSections)
        return "the file is damaged: its headers name " + std::to_string(count) + " sections, more than any module has";
    }
    if (auto why = pastEnd("its section headers", header.e_shoff, count * sizeof(Elf64_Shdr), size)) return why;
    if (auto why = firstFault<Elf64_Shdr>(
            read, header.e_shoff, count,
            [size](std::uint64_t i, const Elf64_Shdr& section) -> std::optional<std::string> {
              if (section.sh_type == SHT_NULL || section.sh_type == SHT_NOBITS) return std::nullopt;
              return pastEnd("section " + std::to_string(i), section.sh_offset, section.sh_size, size);
            }))
      return why;
  }
  return std::nullopt;
}

std::optional<LoaderNames> loaderNames(std::uint64_t size, const ReadAt& read) {
  Elf64_Ehdr header;
  if (size < sizeof header || !read(0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_phentsize != sizeof(Elf64_Phdr) || !inFile(header.e_phoff, header.e_phnum * sizeof(Elf64_Phdr), size))
    return std::nullopt;
  std::optional<Elf64_Phdr> dynamic;
  std::vector<Elf64_Phdr> loaded;
  if (walk<Elf64_Phdr>(read, header.e_phoff, header.e_phnum, [&](std::uint64_t, const Elf64_Phdr& segment) {
        if (segment.p_type == PT_DYNAMIC && !dynamic) dynamic = segment;
        if (segment.p_type == PT_LOAD) loaded.push_back(segment);
        return false;
      }))
    return std::nullopt;
  if (!dynamic || !inFile(dynamic->p_offset, dynamic->p_filesz, size)) return std::nullopt;

  // The string table, and the names in it that the loader expands $ORIGIN
  // in, by their offsets; up to the entry that ends the table.
  std::optional<std::uint64_t> strings;
  std::uint64_t stringsSize = 0;
  std::vector<std::uint64_t> names;
  if (walk<Elf64_Dyn>(read, dynamic->p_offset, dynamic->p_filesz / sizeof(Elf64_Dyn),
                      [&](std::uint64_t, const Elf64_Dyn& entry) {
                        switch (entry.d_tag) {
                          case DT_STRTAB: strings = entry.d_un.d_ptr; break;
                          case DT_STRSZ: stringsSize = entry.d_un.d_val; break;
                          case DT_NEEDED:
                          case DT_RPATH:
                          case DT_RUNPATH:
                          case DT_FILTER:
                          case DT_AUXILIARY: names.push_back(entry.d_un.d_val); break;
                          default: break;
                        }
                        return entry.d_tag == DT_NULL;
                      }))
    return std::nullopt;
  if (!strings) return std::nullopt;

  // Where a loaded segment holds the table in the file; the loader reads it
  // from memory, where that segment puts it.
  const auto segment = std::find_if(loaded.begin(), loaded.end(), [at = *strings](const Elf64_Phdr& s) {
    return at >= s.p_vaddr && at - s.p_vaddr < s.p_filesz;
  });
  if (segment == loaded.end()) return std::nullopt;
  const std::uint64_t tableAt = segment->p_offset + (*strings - segment->p_vaddr);
  const std::uint64_t tableSize = std::min(stringsSize, segment->p_filesz - (*strings - segment->p_vaddr));
  return namesFrom(read, tableAt, tableSize, std::move(names));
}

bool namesItsOrigin(std::uint64_t size, const ReadAt& read) {
  const std::optional<LoaderNames> names = loaderNames(size, read);
  return names && names->namesOrigin;
}

CheckedModule::CheckedModule(std::string path, std::string descriptors)
    : path_(std::move(path)), descriptors_(std::move(descriptors)) {
  // Without waiting: a FIFO in its place opens at once, to be refused below.
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st = {};
  if (fd_ < 0) {
    // A socket cannot be opened at all; else as the loader says it.
    const int why = errno;
    if (::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      fault_ = path_ + ": it is not a regular file";
    else
      fault_ = path_ + ": cannot open shared object file: " + std::strerror(why);
    return;
  }
  if (::fstat(fd_, &st) != 0) {
    fault_ = path_ + ": cannot read file data: " + std::strerror(errno);
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    fault_ = path_ + ": it is not a regular file";
    return;
  }
  device_ = st.st_dev;
  inode_ = st.st_ino;
  const ReadAt read = [fd = fd_](std::uint64_t offset, void* into, std::size_t bytes) {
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
  };
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if ((fault_ = elfFault(size, read))) {
    fault_ = path_ + ": " + *fault_;
    return;
  }
  if (const std::optional<LoaderNames> names = loaderNames(size, read)) {
    // The loader copies such a name onto its thread's stack, which a long
    // enough one overflows: the app would end with nothing said.
    if (names->longest > kLongestLoaderName) {
      fault_ = path_ + ": the file is damaged: it names a library or a folder in " + std::to_string(names->longest) +
               " bytes, more than the loader takes (" + std::to_string(kLongestLoaderName) + ")";
      return;
    }
    namesOrigin_ = names->namesOrigin;
  }
}

CheckedModule::~CheckedModule() {
  if (fd_ >= 0) ::close(fd_);
}

bool CheckedModule::isChecked(const std::string& name) const {
  struct stat st = {};
  return ::stat(name.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

void* CheckedModule::load(int flags, std::string& error) {
  if (fault_) {
    error = *fault_;
    return nullptr;
  }
  // That name opens the checked file itself, wherever its path now leads.
  const std::string opened = descriptors_ + "/" + std::to_string(fd_);
  const bool named = isChecked(opened);
  if (named && !namesOrigin_) return loadThrough(opened, flags, error);

  // By its path: the loader takes $ORIGIN from the name it is handed.
  const std::string changed = path_ + ": the file changed after it was checked";
  if (!isChecked(path_)) {
    error = changed;
    return nullptr;
  }
  void* handle = ::dlopen(path_.c_str(), flags);
  if (!handle) {
    const char* said = ::dlerror();
    error = said ? said : path_ + ": not loaded";
    return nullptr;
  }
  // Renamed into its place between that look and the loader's own open(),
  // another file is loaded: it is let go unused. The loader matches a file it
  // opens with the objects it holds by device and inode, so the descriptor's
  // name finds the module only if it is the checked file; without that name,
  // the path must still lead to it.
  bool same = false;
  if (named) {
    void* again = ::dlopen(opened.c_str(), flags | RTLD_NOLOAD);
    same = again == handle;
    if (again) ::dlclose(again);
  } else {
    same = isChecked(path_);
  }
  if (!same) {
    ::dlclose(handle);
    error = changed;
    return nullptr;
  }
  // The loader knows the module by the descriptor's name too now.
  if (named) fd_ = -1;
  return handle;
}

void* CheckedModule::loadThrough(const std::string& opened, int flags, std::string& error) {
  // The loader opens its own descriptor of the same open file.
  void* handle = ::dlopen(opened.c_str(), flags);
  if (handle) {
    // The loader knows the module by that name from now on: the descriptor
    // stays open, so the name never comes to mean another file.
    fd_ = -1;
    return handle;
  }
  const char* said = ::dlerror();
  error = said ? said : path_ + ": not loaded";
  // Told by its own path, not by the descriptor's.
  for (std::size_t at = error.find(opened); at != std::string::npos; at = error.find(opened, at)) {
    const std::size_t end = at + opened.size();
    if (end < error.size() && std::isdigit(static_cast<unsigned char>(error[end]))) {
      at = end;
      continue;
    }
    error.replace(at, opened.size(), path_);
    at += path_.size();
  }
  return nullptr;
}

}  // namespace qm
