#pragma once
// What a build card shows of a build, whether shared on the content server or
// saved on this device: its character and five keys of its build code.
#include <optional>
#include <string>

namespace qm {

struct ListedBuild {
  std::optional<std::string> character;
  std::optional<int> cons;  // "Constellation"
  std::optional<std::string> weapon;
  std::optional<int> weaponref;
  std::optional<std::string> artifactAselect;
  std::optional<std::string> artifactBselect;
};

}  // namespace qm
