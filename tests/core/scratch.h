#pragma once
// A folder of the test's own, removed with everything in it at the end, and
// the developer tools run on it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <stdlib.h>
#include <sys/wait.h>

namespace qmtest {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

  // Writes `bytes` to the file `rel`, making its folders.
  void write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

struct Ran {
  int status = -1;     // the exit status; -1 when it did not exit
  std::string output;  // standard output and error
};

// Runs a shell command.
inline Ran run(const std::string& command) {
  Ran r;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  const int status = ::pclose(p);
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

inline int exitStatus(const std::string& command) { return run(command).status; }

// Runs tools/<script> of the source tree on the tree at `root`.
inline Ran runCheck(const std::string& script, const std::filesystem::path& root) {
  return run("bash '" + std::string(QM_SOURCE_DIR) + "/tools/" + script + "' '" + root.string() + "'");
}

}  // namespace qmtest
