#pragma once
// What counts as an invisible character, for every place that shows a text
// from outside (an address, a server's text on the console).

namespace qm {

// Characters that change how a text shows without showing themselves:
// controls (C0, DEL, C1), format characters (direction marks and overrides,
// the tag characters U+E0001 and U+E0020..U+E007F among them), and the line
// and paragraph separators.
bool isInvisible(char32_t c);

}  // namespace qm
