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

// The same for the file at `path`, its path leading the reason. Nothing for
// what is no regular file, or cannot be opened: the loader says why.
std::optional<std::string> elfFileFault(const std::string& path);

}  // namespace qm
