// The whole app process from its start to its first painted frame, offscreen:
// the program is started with QM_EXIT_AFTER_FIRST_PAINT=1 and timed until it
// has exited. Preferences go to a fresh folder each run (nothing restored),
// and no server is set, so the start is the offline first start.
// QM_BENCH_APP may name another build of the app to time (a side-by-side run).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The environment of this process less the app's own settings, plus `extra`.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const bool ours = entry.rfind("QM_", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
                      entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0;
    if (!ours) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Runs the app once; the wall time from the spawn to its exit, or a negative
// number when it could not start or did not exit cleanly.
double runOnce(const std::filesystem::path& home) {
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "config");
  std::filesystem::create_directories(home / "data");
  std::vector<std::string> env = childEnvironment({
      "QT_QPA_PLATFORM=offscreen",
      "QM_EXIT_AFTER_FIRST_PAINT=1",
      "XDG_CONFIG_HOME=" + (home / "config").string(),
      "XDG_DATA_HOME=" + (home / "data").string(),
  });
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* other = std::getenv("QM_BENCH_APP");
  std::string program = other && *other ? other : QM_APP_PATH;
  char* argv[] = {program.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

void BM_StartToFirstPaint(benchmark::State& st) {
  const auto home = std::filesystem::temp_directory_path() / ("qm_start_bench_" + std::to_string(getpid()));
  for (auto _ : st) {
    const double seconds = runOnce(home);
    if (seconds < 0) {
      st.SkipWithError("the app did not start and exit cleanly");
      break;
    }
    st.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
