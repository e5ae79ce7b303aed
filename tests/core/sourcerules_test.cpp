// The tree-wide source checks (ctest IncludesStayInTheirFolder and
// SourceFormat) run on a small tree, so a check that passes everything is
// caught as well as one that refuses good code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/scratch.h"
#include "tests/core/source_folders.h"

namespace {

namespace fs = std::filesystem;
using qmtest::ScratchDir;

using Files = std::vector<std::pair<std::string, std::string>>;

// Runs tools/<script> on a tree of `files`; whether it refused the tree.
bool refuses(const std::string& script, const Files& files) {
  const ScratchDir root;
  for (const auto& [rel, text] : files) root.write(rel, text);
  fs::copy_file(fs::path(QM_SOURCE_DIR) / ".clang-format", root.path() / ".clang-format");
  return qmtest::runCheck(script, root.path()).status != 0;
}

TEST(SourceRules, AnIncludeStaysInItsFolder) {
  struct Case {
    const char* what;
    const char* path;
    const char* text;
    bool refused;
  } cases[] = {
      {"a climb into a higher layer", "calc/a.cpp", "#include \"../appcore/materialcolors.h\"\n", true},
      {"a climb inside the path", "calc/a.cpp", "#include \"calc/../appcore/materialcolors.h\"\n", true},
      {"a climb in angle brackets", "mainpage/a.h", "#  include <../shell/app.h>\n", true},
      {"an absolute path", "calc/a.cpp", "#include \"/usr/include/x.h\"\n", true},
      {"a climb in a file of another extension", "calc/a.inc", "#include \"../app/x.h\"\n", true},
      {"a path from the source root", "calc/a.cpp", "#include \"calc/ids.h\"\n", false},
      {"a system header", "calc/a.cpp", "#include <string_view>\n", false},
      {"a name with two dots", "calc/a.cpp", "#include \"calc/x..h\"\n", false},
      {"a climb in a comment's text", "calc/a.cpp", "// see ../appcore/materialcolors.h\nint x;\n", false},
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

// Both checks read the files on disk, in a git checkout as in a tree without
// one: a new file is checked before it is committed, one git ignores as well,
// and only build folders are left out.
TEST(SourceRules, ANewFileIsCheckedBeforeItIsCommitted) {
  if (qmtest::exitStatus("git --version") != 0) GTEST_SKIP() << "no git";
  const std::string climb = "#include \"../appcore/urls.h\"\n";
  const std::string unformatted = "int g( int a ){return a;}\n";
  struct Case {
    const char* what;
    const char* script;
    Files added;  // beside the committed files, never added to git
    bool refused;
  } cases[] = {
      {"a new file that climbs", "check_includes.sh", {{"calc/new.cpp", climb}}, true},
      {"a new file out of format", "check_format.sh", {{"calc/new.h", unformatted}}, true},
      {"a climb in a file git ignores", "check_includes.sh", {{"calc/local.cpp", climb}}, true},
      {"a file git ignores out of format", "check_format.sh", {{"calc/local.cpp", unformatted}}, true},
      {"a new file in a new folder", "check_format.sh", {{"spare/new.cpp", unformatted}}, true},
      {"a climb in a build folder", "check_includes.sh", {{"build/gen/x.cpp", climb}}, false},
      {"build output out of format", "check_format.sh", {{"build-dev/moc_x.cpp", unformatted}}, false},
      {"a build folder of another name",
       "check_includes.sh",
       {{"out/CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=..\n"}, {"out/gen/x.cpp", climb}},
       false},
      {"a new file that keeps the rules", "check_format.sh", {{"calc/new.cpp", "int h();\n"}}, false},
  };
  const Files committed = {{"calc/a.cpp", "int f(int a) { return a + 1; }\n"}, {".gitignore", "/build*/\nlocal.cpp\n"}};
  for (const bool git : {false, true})
    for (const Case& c : cases) {
      const ScratchDir root;
      for (const auto& [rel, text] : committed) root.write(rel, text);
      fs::copy_file(fs::path(QM_SOURCE_DIR) / ".clang-format", root.path() / ".clang-format");
      if (git) {
        const std::string at = "git -C '" + root.str() + "' ";
        ASSERT_EQ(
            qmtest::exitStatus(at + "init -q && " + at + "add -A && " + at +
                               "-c user.name=t -c user.email=t@localhost -c commit.gpgsign=false commit -q -m tree"),
            0);
      }
      for (const auto& [rel, text] : c.added) root.write(rel, text);
      EXPECT_EQ(qmtest::runCheck(c.script, root.path()).status != 0, c.refused) << c.what << (git ? " (git)" : "");
    }
}

// The checks and the text scan read the folders the list names: a folder
// that moves without its line would drop out of them unseen, and a new one
// that holds code must be named.
TEST(SourceRules, TheSourceFolderListIsTheTreesOwn) {
  const fs::path root(QM_SOURCE_DIR);
  const std::vector<std::string> listed = qmtest::sourceFolders();
  ASSERT_FALSE(listed.empty());
  for (const std::string& folder : listed) {
    EXPECT_TRUE(fs::is_directory(root / folder)) << folder << " is listed";
  }
  // Code that is no layer of the app: tests, benchmarks and fuzz targets.
  const std::vector<std::string> others = {"tests", "bench", "fuzz"};
  for (const auto& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name.starts_with('.') || name.starts_with("build") ||
        fs::exists(top.path() / "CMakeCache.txt") || std::ranges::find(others, name) != others.end())
      continue;
    bool holdsCode = false;
    for (const auto& e : fs::recursive_directory_iterator(top.path()))
      if (e.path().extension() == ".cpp" || e.path().extension() == ".h") holdsCode = true;
    if (holdsCode) {
      EXPECT_NE(std::ranges::find(listed, name), listed.end()) << name << " holds code but is not listed";
    }
  }
}

}  // namespace
