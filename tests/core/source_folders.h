#pragma once
// The folders of hand-written source, as tools/source_folders.txt lists them
// (lowest layer first, then tools): the one list the source checks read.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qmtest {

inline std::vector<std::string> sourceFolders() {
  std::ifstream in(std::string(QM_SOURCE_DIR) + "/tools/source_folders.txt");
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    if (std::string folder; words >> folder) out.push_back(folder);
  }
  return out;
}

}  // namespace qmtest
