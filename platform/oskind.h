#pragma once
// The platforms the app tells apart. Plain C++: the start-up requests of
// appcore name the platform without asking it.

namespace qm {

enum class OsKind { Android, IOS, Fuchsia, Linux, MacOS, Windows, Other };

}  // namespace qm
