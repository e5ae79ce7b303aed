#pragma once
// One value of a preferences file in the INI form the desktop's settings
// store writes, as the file holds it: for a value the store reads as
// something other than text, its own bytes are the only faithful copy.
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The bytes the file holds for `key` outside any group (before the first
// section, or under [General]): what follows the "=" of the last line that
// sets it, without the blanks around it or a ";" comment after it. Lines are
// read as the store reads them: a line runs on past its end inside quotes or
// after a backslash, a line starting with ";" is a comment, a UTF-8 byte order
// mark at the start is skipped. None when no line sets the key.
std::optional<std::string> iniValueBytes(std::string_view file, std::string_view key);

}  // namespace qm
