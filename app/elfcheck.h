#pragma once
// Whether a shared object holds every part its headers name, checked before
// the dynamic loader sees it. The loader maps each segment by its offset and
// never compares it with the file's size: a page past the end of a file cut
// short (a failed copy, a full disk) maps all the same and faults with SIGBUS
// when touched, which ends the program with nothing said. Plain C++.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qm {

// Reads `bytes` bytes at `offset` into `into`; false when it got fewer.
using ReadAt = std::function<bool(std::uint64_t offset, void* into, std::size_t bytes)>;

// Why an ELF file of `size` bytes must not be loaded: a part its headers
// name (the headers themselves, a segment, a section) ends past the file's
// end, or it is of a class this check cannot read (64-bit little-endian
// only). Nothing when it is whole, and nothing for a file without the ELF
// magic: the loader refuses that one, with its own words, before it maps
// anything.
std::optional<std::string> elfFault(std::uint64_t size, const ReadAt& read);

// The names the loader takes from an ELF file's dynamic section to find the
// libraries it needs: those libraries' names, its run paths and filters.
struct LoaderNames {
  // $ORIGIN in one of them: the loader finds a library by the folder the
  // file is loaded from.
  bool namesOrigin = false;
  // The bytes of the longest, as far as the string table goes.
  std::uint64_t longest = 0;
};
// Longer than any such name or folder list a module has: the loader copies
// the name on the stack of the thread that loads it.
inline constexpr std::uint64_t kLongestLoaderName = 64 * 1024;

// What the names of this ELF file of `size` bytes say, or nothing when they
// cannot be read. For a file elfFault() passed.
std::optional<LoaderNames> loaderNames(std::uint64_t size, const ReadAt& read);
// Whether loaderNames() says the file names its own folder.
bool namesItsOrigin(std::uint64_t size, const ReadAt& read);

// The module at `path`, opened once for its check and its load. The loader
// is handed that open file by its descriptor's name, so that a copy renamed
// into its place after the check is never loaded; or, where that name would
// hide the module's folder from it (it needs $ORIGIN) or there is none (no
// /proc), the path, whose file must then be the one checked, before the load
// and after it. On that route a copy renamed in as the loader opens the path
// is loaded, and its constructors run, before it is refused and closed.
class CheckedModule {
 public:
  // Opens `path` without waiting and checks it. `descriptors` is the folder
  // that names this process's open files by their number.
  explicit CheckedModule(std::string path, std::string descriptors = "/proc/self/fd");
  ~CheckedModule();
  CheckedModule(const CheckedModule&) = delete;
  CheckedModule& operator=(const CheckedModule&) = delete;

  // Why it must not be loaded, its path leading: it is no regular file (the
  // loader would wait for ever on a FIFO), it cannot be opened, elfFault(),
  // or a name longer than kLongestLoaderName. Nothing when it may be.
  const std::optional<std::string>& fault() const { return fault_; }
  // The loader's handle (dlopen with `flags`) for the file that was checked,
  // or null with `error` set, its path leading: the fault, if there is one,
  // the loader's refusal, or that the path no longer leads to that file.
  void* load(int flags, std::string& error);

 private:
  // Whether `name` is the file that was checked.
  bool isChecked(const std::string& name) const;
  void* loadThrough(const std::string& opened, int flags, std::string& error);

  std::string path_;
  std::string descriptors_;
  int fd_ = -1;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  bool namesOrigin_ = false;
  std::optional<std::string> fault_;
};

}  // namespace qm
