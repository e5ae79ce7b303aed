// The tree-wide source checks (ctest IncludesStayInTheirFolder and
// SourceFormat) run on a small tree, so a check that passes everything is
// caught as well as one that refuses good code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

// Runs tools/<script> on a tree of `files`; whether it refused the tree.
bool refuses(const std::string& script, const Files& files) {
  const fs::path root = fs::temp_directory_path() / ("qm_rules_" + std::to_string(::getpid()));
  fs::remove_all(root);
  for (const auto& [rel, text] : files) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  fs::copy_file(fs::path(QM_SOURCE_DIR) / ".clang-format", root / ".clang-format");
  const std::string cmd =
      "bash '" + std::string(QM_SOURCE_DIR) + "/tools/" + script + "' '" + root.string() + "' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  fs::remove_all(root);
  return status != 0;
}

TEST(SourceRules, AnIncludeStaysInItsFolder) {
  struct Case {
    const char* what;
    const char* path;
    const char* text;
    bool refused;
  } cases[] = {
      {"a climb into a higher layer", "calc/a.cpp", "#include \"../app/core/materialcolors.h\"\n", true},
      {"a climb inside the path", "calc/a.cpp", "#include \"calc/../app/core/materialcolors.h\"\n", true},
      {"a climb in angle brackets", "page/a.h", "#  include <../shell/app.h>\n", true},
      {"an absolute path", "calc/a.cpp", "#include \"/usr/include/x.h\"\n", true},
      {"a climb in a file of another extension", "calc/a.inc", "#include \"../app/x.h\"\n", true},
      {"a path from the source root", "calc/a.cpp", "#include \"calc/ids.h\"\n", false},
      {"a system header", "calc/a.cpp", "#include <string_view>\n", false},
      {"a name with two dots", "calc/a.cpp", "#include \"calc/x..h\"\n", false},
      {"a climb in a comment's text", "calc/a.cpp", "// see ../app/core/materialcolors.h\nint x;\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(refuses("check_includes.sh", {{c.path, c.text}}), c.refused) << c.what;
}

TEST(SourceRules, TheFormatIsTheFormatters) {
  const char* formatted = "int f(int a) { return a + 1; }\n";
  EXPECT_FALSE(refuses("check_format.sh", {{"calc/a.cpp", formatted}, {"calc/a.h", "#pragma once\nint f(int a);\n"}}));
  EXPECT_TRUE(refuses("check_format.sh", {{"calc/a.cpp", formatted}, {"calc/b.cpp", "int g( int a ){return a;}\n"}}));
  EXPECT_TRUE(refuses("check_format.sh", {{"calc/a.h", "#pragma once\nint   f(int a);\n"}}));
  // A generated file marks itself so the formatter leaves it as written.
  EXPECT_FALSE(refuses("check_format.sh", {{"calc/gen.h", "#pragma once\n// clang-format off\nint   f(int a);\n"}}));
}

}  // namespace
