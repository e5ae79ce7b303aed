// The developer's build folders: the presets and tools/dev.sh each keep a
// cache of their own, so switching between them reconfigures neither.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string readSource(const std::string& path) {
  std::ifstream in(std::string(QM_SOURCE_DIR) + "/" + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The folders of a text's matches of `pattern` (its first group).
std::set<std::string> folders(const std::string& text, const std::regex& pattern) {
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1].str());
  return out;
}

TEST(DevSetup, PresetsAndDevScriptBuildInFoldersOfTheirOwn) {
  const std::set<std::string> presets =
      folders(readSource("CMakePresets.json"), std::regex(R"re("binaryDir"\s*:\s*"\$\{sourceDir\}/([^"]+)")re"));
  const std::set<std::string> script = folders(readSource("tools/dev.sh"), std::regex(R"re(-B\s+([\w.-]+))re"));
  ASSERT_FALSE(presets.empty());
  ASSERT_TRUE(script.count("build")) << "tools/dev.sh builds the app in build/";
  for (const std::string& dir : presets) EXPECT_FALSE(script.count(dir)) << dir << " is shared with tools/dev.sh";
}

}  // namespace
