// The check that keeps a network module cut short from the dynamic loader
// (app/elfcheck.h), on the real module: whole, cut at every length, and with
// headers that do not hold up, and whether it needs its own folder; and on
// the file it opens for the loader: what is no regular file, a sparse one, a
// module with its libraries beside it, with /proc and without, and a copy
// swapped in after the check, whether the loader is handed the descriptor's
// name or the path.
#include <dlfcn.h>
#include <elf.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "app/elfcheck.h"
#include "app/transport.h"
#include "tests/ui/elf_crafted.h"
#include "tests/ui/elf_layout.h"

namespace {

std::string fileAt(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string realModule() { return fileAt(QM_TRANSPORT_PATH); }

// Reads from a file that holds `held`.
qm::ReadAt readerOf(std::string_view held) {
  return [held](std::uint64_t offset, void* into, std::size_t bytes) {
    if (offset > held.size() || bytes > held.size() - offset) return false;
    std::memcpy(into, held.data() + offset, bytes);
    return true;
  };
}

// The check on the first `size` bytes of `file`, read as from a file that
// holds only those.
std::optional<std::string> faultOf(const std::string& file, std::size_t size) {
  return qm::elfFault(size, readerOf(std::string_view(file.data(), size)));
}
std::optional<std::string> faultOf(const std::string& file) { return faultOf(file, file.size()); }

// More sections than any module has.
constexpr std::uint64_t kMostSections = std::uint64_t{1} << 20;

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
  const std::uint64_t loadedSize = qmtest::programHeaders(module)[loaded].p_filesz;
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
      {"a segment ending at the last offset",
       [&](std::string& f) { put(f, loadedAt + offsetof(Elf64_Phdr, p_offset), kLast - loadedSize); },
       "the file is damaged: the end of segment " + std::to_string(loaded) + " is past any offset a file can have"},
      {"a segment past the largest file offset",
       [&](std::string& f) { put(f, loadedAt + offsetof(Elf64_Phdr, p_offset), std::uint64_t{1} << 63); },
       "the file is damaged: the end of segment " + std::to_string(loaded) + " is past any offset a file can have"},
      {"more sections than any file holds",
       [&](std::string& f) {
         put(f, offsetof(Elf64_Ehdr, e_shnum), Elf64_Half{0});
         put(f, header.e_shoff + offsetof(Elf64_Shdr, sh_size), kLast / 2);
       },
       "the file is damaged: the end of its section headers is past any offset a file can have"},
      {"more sections than any module has",
       [&](std::string& f) {
         put(f, offsetof(Elf64_Ehdr, e_shnum), Elf64_Half{0});
         put(f, header.e_shoff + offsetof(Elf64_Shdr, sh_size), kMostSections + 1);
       },
       "the file is damaged: its headers name " + std::to_string(kMostSections + 1) +
           " sections, more than any module has"},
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

bool originIn(const std::string& file) { return qm::namesItsOrigin(file.size(), readerOf(file)); }

// A module that finds a library by its own folder is told apart, read from
// its run path (new or old kind) or from a name it needs; so is one whose
// tables do not lead to such a name, and nothing past its string table is read.
TEST(ElfCheck, AModuleThatNeedsItsOwnFolderIsToldApart) {
  const std::string beside = fileAt(QMTEST_NET_BESIDE);
  const std::size_t runPath = qmtest::dynamicEntry(beside, DT_RUNPATH);
  const std::size_t strings = qmtest::dynamicEntry(beside, DT_STRTAB);
  ASSERT_NE(runPath, 0u);
  ASSERT_NE(strings, 0u);
  const auto entry = [&](std::size_t at) {
    Elf64_Dyn e;
    std::memcpy(&e, beside.data() + at, sizeof e);
    return e;
  };
  const std::uint64_t runPathName = entry(runPath).d_un.d_val;
  const std::size_t name = qmtest::fileOffset(beside, entry(strings).d_un.d_ptr) + runPathName;
  ASSERT_EQ(beside.compare(name, 8, std::string("$ORIGIN\0", 8)), 0);
  struct Case {
    const char* label;
    std::function<void(std::string&)> change;
    bool origin;
  };
  const Case cases[] = {
      {"its run path", [](std::string&) {}, true},
      {"an old-style run path", [&](std::string& f) { put(f, runPath, Elf64_Sxword{DT_RPATH}); }, true},
      {"a name it needs", [&](std::string& f) { put(f, runPath, Elf64_Sxword{DT_NEEDED}); }, true},
      {"no token in its run path", [&](std::string& f) { f[name] = '/'; }, false},
      {"no such entry", [&](std::string& f) { put(f, runPath, Elf64_Sxword{DT_DEBUG}); }, false},
      {"a string table in no loaded segment",
       [&](std::string& f) { put(f, strings + offsetof(Elf64_Dyn, d_un), std::uint64_t{1} << 60); }, false},
      {"a string table that ends inside the name",
       [&](std::string& f) {
         put(f, qmtest::dynamicEntry(f, DT_STRSZ) + offsetof(Elf64_Dyn, d_un), std::uint64_t{runPathName + 3});
       },
       false},
      {"a dynamic section cut short", [&](std::string& f) { f.resize(runPath + 4); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string file = beside;
    c.change(file);
    EXPECT_EQ(originIn(file), c.origin);
  }
  EXPECT_FALSE(originIn(fileAt(QMTEST_NET_SILENT)));
  EXPECT_FALSE(originIn(realModule()));
}

// Reads from a file that holds `held`, counting how often each byte is read;
// a byte read a second time is refused, so that a check that reads the file
// over and over again ends at once.
class ReadOnce {
 public:
  explicit ReadOnce(std::string_view held) : held_(held), times_(held.size()) {}
  bool operator()(std::uint64_t offset, void* into, std::size_t bytes) {
    if (offset > held_.size() || bytes > held_.size() - offset) return false;
    for (std::size_t i = offset; i < offset + bytes; ++i)
      if (++times_[i] > 1) {
        twice_ = i;
        return false;
      }
    std::memcpy(into, held_.data() + offset, bytes);
    return true;
  }
  // The first byte read twice.
  std::optional<std::size_t> twice() const { return twice_; }

 private:
  std::string_view held_;
  std::vector<unsigned char> times_;
  std::optional<std::size_t> twice_;
};

// Whether `file` names its own folder, and the first byte that was read twice.
std::pair<bool, std::optional<std::size_t>> originReadOnce(const std::string& file) {
  ReadOnce once(file);
  const bool origin = qm::namesItsOrigin(file.size(), std::ref(once));
  return {origin, once.twice()};
}

// The offsets in `file` where the check's reads end.
std::vector<std::uint64_t> readEnds(const std::string& file) {
  std::vector<std::uint64_t> ends;
  const qm::ReadAt read = [&](std::uint64_t offset, void* into, std::size_t bytes) {
    ends.push_back(offset + bytes);
    return readerOf(file)(offset, into, bytes);
  };
  qm::namesItsOrigin(file.size(), read);
  return ends;
}

// The names the loader expands the token in are each read from their offset
// to a NUL or the string table's end, where they may share their bytes: the
// token counts wherever it stands in a name, and only there.
TEST(ElfCheck, TheTokenIsFoundInEachNameAndOnlyThere) {
  // The check reads the table this many bytes at once.
  constexpr std::size_t kRead = std::size_t{64} << 10;
  const auto needed = [](std::initializer_list<std::uint64_t> offsets) {
    std::vector<Elf64_Dyn> names;
    for (const std::uint64_t at : offsets) names.push_back({DT_NEEDED, {at}});
    return names;
  };
  struct Case {
    std::string label;
    std::vector<Elf64_Dyn> names;
    std::string strings;
    std::uint64_t stringsSize;
    bool origin;
    // Where in the table a read is to end.
    std::optional<std::uint64_t> readEnd = std::nullopt;
  };
  const std::string token("lib$ORIGIN/x\0", 13);
  std::vector<Case> cases = {
      {"a run path", {{DT_RUNPATH, {0}}}, token, token.size(), true},
      {"an old-style run path", {{DT_RPATH, {0}}}, token, token.size(), true},
      {"a filter", {{DT_FILTER, {0}}}, token, token.size(), true},
      {"an auxiliary filter", {{DT_AUXILIARY, {0}}}, token, token.size(), true},
      {"its own name", {{DT_SONAME, {0}}}, token, token.size(), false},
      {"in braces", needed({0}), std::string("${ORIGIN}\0", 10), 10, true},
      {"braces not closed", needed({0}), std::string("${ORIGIN\0", 9), 9, false},
      {"a name that starts inside the token", needed({4}), token, token.size(), false},
      {"a name that starts at the token", needed({3}), token, token.size(), true},
      {"an earlier name holds it", needed({5, 0}), token, token.size(), true},
      {"the same name many times", needed({3, 3, 3, 3}), token, token.size(), true},
      {"past the name's NUL", needed({0}), std::string("lib\0$ORIGIN", 11), 11, false},
      {"a name after a NUL", needed({0, 4}), std::string("lib\0$ORIGIN", 11), 11, true},
      {"past the table's size", needed({4}), std::string("lib\0$ORIGIN", 11), 4, false},
      {"a name at the table's end", needed({4}), std::string("lib\0$ORIGIN", 11), 5, false},
      {"cut by the table's size", needed({0}), token, 9, false},
      {"ending at the table's size", needed({0}), token, 10, true},
      {"cut by the file's end", needed({0}), "lib$ORIGI", 1000, false},
      {"ending at the file's end", needed({0}), "lib$ORIGIN", 1000, true},
      {"far past the others, after a NUL", needed({0, 3 * kRead}),
       std::string(10, 'a') + '\0' + std::string(3 * kRead - 11, 'b') + token, 4 * kRead, true},
      {"an earlier name holds it, a read before", needed({0, kRead + 5}), std::string(kRead + 2, 'a') + "$ORIGIN",
       kRead + 9, true},
      {"no earlier name holds it", needed({kRead + 5}), std::string(kRead + 2, 'a') + "$ORIGIN", kRead + 9, false},
      {"no names", {}, token, token.size(), false},
  };
  // Across the end of a read of the table, which starts at the first name.
  for (const std::uint64_t first : {std::uint64_t{0}, std::uint64_t{100}})
    for (const std::string t : {"$ORIGIN", "${ORIGIN}"})
      for (std::size_t before = 0; before <= t.size(); ++before) {
        const std::string strings = std::string(first + kRead - before, 'a') + t + '\0';
        cases.push_back({"read ends " + std::to_string(before) + " bytes into " + t + ", the first name at " +
                             std::to_string(first),
                         needed({first, first + 1}), strings, strings.size(), true, first + kRead});
      }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = qmtest::craftedModule(c.names, c.strings, c.stringsSize);
    ASSERT_EQ(qm::elfFault(file.size(), readerOf(file)), std::nullopt);
    EXPECT_EQ(originIn(file), c.origin);
    EXPECT_EQ(originReadOnce(file).second, std::nullopt) << "a byte was read twice";
    if (c.readEnd) {
      const std::size_t table = file.size() - c.strings.size();
      const std::vector<std::uint64_t> ends = readEnds(file);
      EXPECT_NE(std::find(ends.begin(), ends.end(), table + *c.readEnd), ends.end()) << "no read ends there";
    }
  }
}

// A module of many names that share one long one is checked in one pass over
// its string table: read again for each name, a module of half a MiB held the
// check (and the transport's thread) for half a minute, and each doubling of
// its size four times as long.
TEST(ElfCheck, ManyNamesThatShareTheirBytesAreReadOnce) {
  for (const std::size_t size : {std::size_t{512} << 10, std::size_t{16} << 20})
    for (const auto& [tail, origin] : {std::pair<std::string, bool>{"", false}, {"$ORIGIN", true}}) {
      SCOPED_TRACE(std::to_string(size) + " bytes, ending in '" + tail + "'");
      const std::string file = qmtest::manyNamesOfOneModule(size, tail);
      ASSERT_EQ(qm::elfFault(file.size(), readerOf(file)), std::nullopt);
      const auto [found, twice] = originReadOnce(file);
      EXPECT_EQ(twice, std::nullopt) << "a byte was read twice";
      EXPECT_EQ(found, origin);
    }
}

// The check of the file at `path` through the descriptor it is loaded from,
// or nothing when it takes longer than `deadline` (it is left to run on).
std::optional<std::optional<std::string>> faultWithin(const std::string& path, std::chrono::seconds deadline) {
  std::packaged_task<std::optional<std::string>()> check([path] { return qm::CheckedModule(path).fault(); });
  std::future<std::optional<std::string>> fault = check.get_future();
  std::thread(std::move(check)).detach();
  if (fault.wait_for(deadline) != std::future_status::ready) return std::nullopt;
  return fault.get();
}

// Far longer than any of these checks takes; they took minutes when they held.
constexpr std::chrono::seconds kDeadline{20};

// What is not a regular file is refused by its name, at once: the loader
// waited for ever in its open() of a FIFO.
TEST(CheckedModule, WhatIsNoRegularFileIsRefusedAtOnce) {
  struct Case {
    const char* label;
    std::function<void(const std::string&)> put;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }},
      {"a device", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }},
      {"a socket",
       [](const std::string& p) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         sockaddr_un at = {};
         at.sun_family = AF_UNIX;
         ASSERT_LT(p.size(), sizeof at.sun_path);
         std::memcpy(at.sun_path, p.c_str(), p.size());
         ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at), 0);
         ::close(s);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir dir;
    const std::string path = dir.filePath(qm::kTransportLibrary).toStdString();
    c.put(path);
    EXPECT_EQ(faultWithin(path, kDeadline), std::optional(std::optional(path + ": it is not a regular file")));
  }
}

// A sparse file of any size whose headers name a section count no module has
// is refused at once: one read per header held the check for minutes.
TEST(CheckedModule, AHugeSectionCountIsRefusedAtOnce) {
  std::string module = realModule();
  const Elf64_Ehdr header = qmtest::elfHeader(module);
  put(module, offsetof(Elf64_Ehdr, e_shnum), Elf64_Half{0});
  for (const std::uint64_t size : {std::uint64_t{1} << 30, std::uint64_t{10} << 30}) {
    SCOPED_TRACE(size);
    // Every section the count names lies in the file: holes, read as zeros.
    const std::uint64_t count = (size - header.e_shoff) / sizeof(Elf64_Shdr);
    put(module, header.e_shoff + offsetof(Elf64_Shdr, sh_size), count);
    QTemporaryDir dir;
    const std::string path = dir.filePath(qm::kTransportLibrary).toStdString();
    std::ofstream(path, std::ios::binary) << module;
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    EXPECT_EQ(faultWithin(path, kDeadline),
              std::optional(std::optional(path + ": the file is damaged: its headers name " + std::to_string(count) +
                                          " sections, more than any module has")));
  }
}

// The loader is given the very file that was checked: a copy cut short
// renamed into its place after the check is never loaded, and one checked
// and refused stays refused whatever comes into its place.
TEST(CheckedModule, TheFileCheckedIsTheFileLoaded) {
  const std::string whole = fileAt(QMTEST_NET_SILENT);
  QTemporaryDir dir;
  const std::string path = dir.filePath(qm::kTransportLibrary).toStdString();
  const std::string cut = dir.filePath("cut").toStdString();
  const std::string intact = dir.filePath("intact").toStdString();
  std::ofstream(path, std::ios::binary) << whole;
  std::ofstream(cut, std::ios::binary) << whole.substr(0, 100);
  std::ofstream(intact, std::ios::binary) << whole;

  qm::CheckedModule checked(path);
  EXPECT_EQ(checked.fault(), std::nullopt);
  ASSERT_EQ(std::rename(cut.c_str(), path.c_str()), 0);
  std::string error;
  void* handle = checked.load(RTLD_NOW | RTLD_LOCAL, error);
  ASSERT_NE(handle, nullptr) << error;
  EXPECT_NE(dlsym(handle, "qm_transport_entry"), nullptr);
  dlclose(handle);

  qm::CheckedModule refused(path);
  const std::string cutShort = path + ": the file is cut short: it ends at byte 100, before the end of ";
  EXPECT_EQ(refused.fault().value_or("").find(cutShort), 0u) << refused.fault().value_or("");
  ASSERT_EQ(std::rename(intact.c_str(), path.c_str()), 0);
  EXPECT_EQ(refused.load(RTLD_NOW | RTLD_LOCAL, error), nullptr);
  EXPECT_EQ(error, refused.fault());
}

// A folder that names no open file, as /proc/self/fd does not without /proc.
constexpr char kNoDescriptors[] = "/nonexistent/fd";

// A stand-in module and how the loader is to be handed it.
struct Route {
  const char* label;
  const char* module;
  const char* descriptors;
};
const Route kByDescriptor{"by its descriptor", QMTEST_NET_SILENT, "/proc/self/fd"};
const Route kBesideItsLibrary{"a library beside it", QMTEST_NET_BESIDE, "/proc/self/fd"};
const Route kBesideItsLibraryNoProc{"a library beside it, no /proc", QMTEST_NET_BESIDE, kNoDescriptors};
const Route kNoProc{"no /proc", QMTEST_NET_SILENT, kNoDescriptors};

// A stand-in module (and the libraries beside it in the build tree) copied
// into a folder of its own, as the app ships them, with a module of another
// interface version beside them, to be renamed into its place.
struct Shipped {
  explicit Shipped(const char* module) {
    const std::filesystem::path from(module);
    for (const auto& file : std::filesystem::directory_iterator(from.parent_path()))
      if (file.path().extension() == ".so") std::filesystem::copy_file(file.path(), folder / file.path().filename());
    path = (folder / from.filename()).string();
    std::filesystem::copy_file(QMTEST_NET_OTHER_VERSION, other);
  }
  QTemporaryDir dir;
  std::filesystem::path folder = dir.path().toStdString();
  std::string path;
  std::string other = (folder / "other").string();
};

// The folder `symbol` was loaded from.
std::string folderOf(void* handle, const char* symbol) {
  Dl_info info = {};
  void* found = dlsym(handle, symbol);
  if (!found || !dladdr(found, &info) || !info.dli_fname) return "";
  return std::filesystem::path(info.dli_fname).parent_path().string();
}

// A module loads whether the loader is handed its descriptor's name or, where
// the module needs its own folder ($ORIGIN finds the library shipped beside
// it) or there is no such name (no /proc), its path.
TEST(CheckedModule, ItLoadsBesideItsLibrariesWithOrWithoutTheDescriptorsName) {
  for (const Route& r : {kBesideItsLibrary, kBesideItsLibraryNoProc, kNoProc}) {
    SCOPED_TRACE(r.label);
    const Shipped shipped(r.module);
    qm::CheckedModule checked(shipped.path, r.descriptors);
    ASSERT_EQ(checked.fault(), std::nullopt);
    std::string error;
    void* handle = checked.load(RTLD_NOW | RTLD_LOCAL, error);
    ASSERT_NE(handle, nullptr) << error;
    EXPECT_NE(dlsym(handle, qm::kTransportEntry), nullptr);
    if (r.module == std::string_view(QMTEST_NET_BESIDE)) {
      EXPECT_EQ(folderOf(handle, "qmtest_gone"), shipped.folder);
    }
    dlclose(handle);
  }
}

// Loaded by its path, the module must still be the file checked: a file
// renamed into its place after the check is refused, and never loaded.
TEST(CheckedModule, ByItsPathTheFileCheckedIsTheFileLoaded) {
  for (const Route& r : {kBesideItsLibrary, kNoProc}) {
    SCOPED_TRACE(r.label);
    const Shipped shipped(r.module);
    qm::CheckedModule checked(shipped.path, r.descriptors);
    ASSERT_EQ(checked.fault(), std::nullopt);
    ASSERT_EQ(std::rename(shipped.other.c_str(), shipped.path.c_str()), 0);
    std::string error;
    // Kept once loaded, so that a load let go still shows.
    EXPECT_EQ(checked.load(RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE, error), nullptr);
    EXPECT_EQ(error, shipped.path + ": the file changed after it was checked");
    EXPECT_EQ(dlopen(shipped.path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the renamed file was loaded";
  }
}

// A file renamed into the module's place while the loader opens it (an
// audit library does it, when the loader is asked for the file): handed the
// descriptor's name, the loader maps the file checked all the same; handed
// the path, it maps the other one, which is let go unused.
TEST(CheckedModule, AFileRenamedInAsTheLoaderOpensItIsNeverUsed) {
  for (const auto& [r, loads] : {std::pair{kByDescriptor, true}, {kBesideItsLibrary, false}, {kNoProc, false}}) {
    SCOPED_TRACE(r.label);
    const Shipped shipped(r.module);
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_AUDIT", QMTEST_SWAP_AUDIT);
    env.insert("QMTEST_SWAP_INTO", QString::fromStdString(shipped.path));
    env.insert("QMTEST_SWAP_FROM", QString::fromStdString(shipped.other));
    probe.setProcessEnvironment(env);
    probe.start(QMTEST_MODULE_PROBE, {QString::fromStdString(shipped.path), r.descriptors});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_FALSE(std::filesystem::exists(shipped.other)) << "nothing was renamed";
    const std::string said = probe.readAllStandardOutput().toStdString();
    EXPECT_TRUE(
        said.ends_with(loads ? "\nloaded, interface version " + std::to_string(qm::kTransportInterfaceVersion) + "\n"
                             : "not loaded: " + shipped.path + ": the file changed after it was checked\n"))
        << said;
  }
}

// The loader copies a library's name and the folders it searches on the
// stack of the thread that loads the module: a name long enough ended the
// app there, with nothing said. One longer than any module's is refused.
TEST(CheckedModule, ANameLongerThanTheLoaderTakesIsRefused) {
  const auto longName = [](Elf64_Sxword tag, std::uint64_t bytes) {
    const std::string strings = std::string(bytes, 'a') + '\0';
    return qmtest::craftedModule({{tag, {0}}}, strings, strings.size());
  };
  const std::string refused = ": the file is damaged: it names a library or a folder in ";
  const std::string taken = " bytes, more than the loader takes (65536)";
  struct Case {
    const char* label;
    std::string module;
    std::optional<std::string> fault;  // after the path
  };
  const Case cases[] = {
      {"a needed name as long as it takes", longName(DT_NEEDED, qm::kLongestLoaderName), std::nullopt},
      {"a needed name a byte longer", longName(DT_NEEDED, qm::kLongestLoaderName + 1), refused + "65537" + taken},
      {"a run path a byte longer", longName(DT_RUNPATH, qm::kLongestLoaderName + 1), refused + "65537" + taken},
      {"a filter a byte longer", longName(DT_FILTER, qm::kLongestLoaderName + 1), refused + "65537" + taken},
      {"16 MiB of names that share one", qmtest::manyNamesOfOneModule(std::size_t{16} << 20),
       refused + std::to_string(std::size_t{8} << 20) + taken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir dir;
    const std::string path = dir.filePath(qm::kTransportLibrary).toStdString();
    std::ofstream(path, std::ios::binary) << c.module;
    const qm::CheckedModule module(path);
    EXPECT_EQ(module.fault(), c.fault ? std::optional(path + *c.fault) : std::nullopt);
  }
}

// What the loader refuses is told by the module's own path, not by the
// descriptor it was handed.
TEST(CheckedModule, TheLoadersRefusalNamesTheModule) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(qm::kTransportLibrary).toStdString();
  std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
  qm::CheckedModule module(path);
  ASSERT_EQ(module.fault(), std::nullopt);
  std::string error;
  EXPECT_EQ(module.load(RTLD_NOW | RTLD_LOCAL, error), nullptr);
  EXPECT_EQ(error, path + ": invalid ELF header");
}

}  // namespace
