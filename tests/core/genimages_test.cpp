// The picture generator (tools/gen_images.py) makes only what it is asked
// for: the missing pictures by default, or the ones named. Run on a copy of
// the files it reads, so the tree's own pictures are never touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/core/scratch.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ImageGenerator, MakesOnlyThePicturesAskedFor) {
  const qmtest::ScratchDir tree;
  for (const char* rel :
       {"tools/gen_images.py", "tools/sourcetree.py", "tools/source_folders.txt", "appcore/materialcolors.cpp",
        "calc/characters.def", "calc/tables_roster.cpp", "calc/weapons.def", "calc/weapontable.cpp"})
    tree.write(rel, readFile(fs::path(QM_SOURCE_DIR) / rel));
  const std::string run = "python3 '" + tree.str() + "/tools/gen_images.py'";
  const fs::path images = tree.path() / "assets";

  // Every picture the sources name, all missing; each but two made by hand.
  std::map<std::string, std::string> pictures;  // path under assets/ -> its bytes
  std::istringstream missing(qmtest::run(run + " --check").output);
  for (std::string line; std::getline(missing, line);)
    if (line.starts_with("missing: ")) pictures[line.substr(9)] = "kept";
  ASSERT_GT(pictures.size(), 60u);
  ASSERT_TRUE(pictures.count("images/icons/bell.png") && pictures.count("images/icons/web.png") &&
              pictures.count("images/placeholder.png"));
  for (const auto& [rel, bytes] : pictures)
    if (rel != "images/icons/bell.png" && rel != "images/icons/web.png") tree.write("assets/" + rel, bytes);
  const auto made = [&](const std::string& rel) { return readFile(images / rel).starts_with("\x89PNG"); };
  const auto untouched = [&] {
    int n = 0;
    for (const auto& [rel, bytes] : pictures) n += readFile(images / rel) == bytes;
    return n;
  };

  // By default: the two missing ones, nothing else.
  ASSERT_EQ(qmtest::exitStatus(run), 0);
  EXPECT_TRUE(made("images/icons/bell.png"));
  EXPECT_TRUE(made("images/icons/web.png"));
  EXPECT_EQ(untouched(), static_cast<int>(pictures.size()) - 2);
  EXPECT_EQ(qmtest::exitStatus(run + " --check"), 0);
  pictures["images/icons/bell.png"] = readFile(images / "images/icons/bell.png");
  pictures["images/icons/web.png"] = readFile(images / "images/icons/web.png");

  // A picture named is made again, by its path in the sources or in the tree.
  ASSERT_EQ(qmtest::exitStatus(run + " assets/images/placeholder.png"), 0);
  EXPECT_TRUE(made("images/placeholder.png"));
  EXPECT_EQ(untouched(), static_cast<int>(pictures.size()) - 1);

  // A name no source gives makes nothing, not even the good names beside it.
  pictures["images/placeholder.png"] = "kept";
  tree.write("assets/images/placeholder.png", "kept");
  EXPECT_EQ(qmtest::exitStatus(run + " images/placeholder.png images/nothing.png"), 2);
  EXPECT_EQ(untouched(), static_cast<int>(pictures.size()));
}

}  // namespace
