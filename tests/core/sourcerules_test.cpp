// The tree-wide source checks (ctest IncludesStayInTheirFolder and
// SourceFormat) run on a small tree, so a check that passes everything is
// caught as well as one that refuses good code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/scratch.h"
#include "tests/core/source_folders.h"

namespace {

namespace fs = std::filesystem;
using qmtest::ScratchDir;

using Files = std::vector<std::pair<std::string, std::string>>;
using namespace std::string_literals;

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
    std::string text;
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
      // A compiler reads past a NUL byte: only a file named as binary is left unread.
      {"a climb after a NUL byte", "calc/a.cpp", "// \0\n#include \"../app/http.h\"\n"s, true},
      {"a NUL byte in a script", "tools/a.sh", "echo \0\n"s, true},
      {"a picture", "assets/a.png", "PNG\0#include \"../app/http.h\"\n"s, false},
      {"a fuzzer's binary seed", "fuzz/seeds/a.bin", "\0#include \"../app/http.h\"\n"s, false},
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

// A layer's include directory holds its headers alone, so an include of what
// it does not link fails to compile, however the path is spelt. A planted file
// is compiled with the layer's include directories; what it may include
// compiles, which shows the directories are read.
TEST(SourceRules, ALayerSeesOnlyTheHeadersItMayUse) {
  struct Case {
    const char* layer;
    const char* include;
    bool compiles;
  } cases[] = {
      {"appcore", "platform/oskind.h", true},
      {"appcore", "calc/ids.h", true},
      {"appcore", "platform/platforminfo.h", false},
      {"appcore", "platform/../platform/platforminfo.h", false},
      {"calc", "appcore/urls.h", false},
      {"calc", "calc/../appcore/urls.h", false},
      {"widgets", "appcore/urls.h", true},
      {"widgets", "app/http.h", false},
      {"widgets", "widgets/../app/http.h", false},
      {"widgets", "appcore/../app/http.h", false},
      {"app", "platform/platforminfo.h", true},
      {"app", "app/../dialogs/sharedialog.h", false},
  };
  // The layers without Qt are always built.
  ASSERT_TRUE(fs::exists(fs::path(QM_LAYER_INCLUDES) / "appcore.rsp"));
  for (const Case& c : cases) {
    const fs::path includes = fs::path(QM_LAYER_INCLUDES) / (std::string(c.layer) + ".rsp");
    if (!fs::exists(includes)) continue;  // a Qt layer, and the UI is not built
    const ScratchDir dir;
    dir.write("planted.cpp", "#include \"" + std::string(c.include) + "\"\n");
    const qmtest::Ran r = qmtest::run("'" QM_CXX_COMPILER "' -std=c++20 -fPIC -fsyntax-only '@" + includes.string() +
                                      "' '" + (dir.path() / "planted.cpp").string() + "'");
    if (c.compiles) {
      EXPECT_EQ(r.status, 0) << c.layer << " includes " << c.include << ":\n" << r.output;
    } else {
      // Not found, rather than failing for another reason.
      EXPECT_NE(r.status, 0) << c.layer << " includes " << c.include;
      EXPECT_TRUE(r.output.find("No such file") != std::string::npos ||
                  r.output.find("file not found") != std::string::npos)
          << c.layer << " includes " << c.include << ":\n"
          << r.output;
    }
  }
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

// The README's map of the layers names the listed folders, in the list's order
// (the build stops on a layer the list lacks or holds out of order).
TEST(SourceRules, TheReadmeMapsTheListedLayers) {
  std::ifstream in(std::string(QM_SOURCE_DIR) + "/README.md");
  std::vector<std::string> mapped;
  bool inLayout = false;
  int fences = 0;
  for (std::string line; std::getline(in, line) && fences < 2;) {
    if (line.starts_with("## ")) inLayout = line == "## Layout";
    if (!inLayout) continue;
    if (line.starts_with("```")) ++fences;
    // "calc/  ...": a layer; "calc/roster/  ...": a folder of one.
    const std::size_t slash = line.find('/');
    if (fences == 1 && slash != std::string::npos && slash > 0 && slash + 1 < line.size() && line[slash + 1] == ' ' &&
        line.find_first_of(" `") > slash)
      mapped.push_back(line.substr(0, slash));
  }
  std::vector<std::string> layers = qmtest::sourceFolders();
  std::erase(layers, "tools");
  EXPECT_EQ(mapped, layers);
}

}  // namespace
