// The whole app process from its start to its first painted frame, offscreen:
// the program is started with QM_EXIT_AFTER_FIRST_PAINT=1 and timed until it
// has exited, with its peak resident memory. Preferences go to a fresh folder
// each run (nothing restored), and no server is set, so the start is the
// offline first start.
// QM_BENCH_APP may name another build of the app: BM_StartSideBySide then
// runs the two in alternating pairs and reports the ratio of their times and
// the difference of their peaks.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

struct Run {
  double seconds = -1;  // negative: it did not start or exit cleanly
  double peakMb = 0;
};

// Runs `program` once: the wall time from the spawn to its exit and its peak
// resident memory.
Run runOnce(const std::string& program, const std::filesystem::path& home) {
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
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Run run;
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.seconds = std::chrono::duration<double>(end - start).count();
  run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

std::filesystem::path scratchHome() {
  return std::filesystem::temp_directory_path() / ("qm_start_bench_" + std::to_string(getpid()));
}

std::string otherApp() {
  const char* other = std::getenv("QM_BENCH_APP");
  return other && *other ? other : "";
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_StartToFirstPaint(benchmark::State& st) {
  const auto home = scratchHome();
  const std::string other = otherApp();
  const std::string program = other.empty() ? QM_APP_PATH : other;
  std::vector<double> peaks;
  for (auto _ : st) {
    const Run run = runOnce(program, home);
    if (run.seconds < 0) {
      st.SkipWithError("the app did not start and exit cleanly");
      break;
    }
    st.SetIterationTime(run.seconds);
    peaks.push_back(run.peakMb);
  }
  st.counters["peak_MiB"] = median(peaks);
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// This build against QM_BENCH_APP, in alternating pairs (which goes first
// alternates too), so a machine that slows down or speeds up weighs on both
// alike. Time is this build's; the counters give the other's, the median of
// the pairs' ratios (this / other) and the difference of the median peaks.
void BM_StartSideBySide(benchmark::State& st) {
  const std::string other = otherApp();
  if (other.empty()) {
    st.SkipWithError("QM_BENCH_APP names no other build");
    for (auto _ : st) {
    }
    return;
  }
  const auto home = scratchHome();
  std::vector<double> ours, theirs, ratios, ourPeaks, theirPeaks;
  bool oursFirst = true;
  for (auto _ : st) {
    Run a, b;
    if (oursFirst) {
      a = runOnce(QM_APP_PATH, home);
      b = runOnce(other, home);
    } else {
      b = runOnce(other, home);
      a = runOnce(QM_APP_PATH, home);
    }
    oursFirst = !oursFirst;
    if (a.seconds < 0 || b.seconds < 0) {
      st.SkipWithError("an app did not start and exit cleanly");
      break;
    }
    st.SetIterationTime(a.seconds);
    ours.push_back(a.seconds * 1000);
    theirs.push_back(b.seconds * 1000);
    ratios.push_back(a.seconds / b.seconds);
    ourPeaks.push_back(a.peakMb);
    theirPeaks.push_back(b.peakMb);
  }
  st.counters["ours_ms"] = median(ours);
  st.counters["other_ms"] = median(theirs);
  st.counters["ratio"] = median(ratios);
  st.counters["peak_MiB"] = median(ourPeaks);
  st.counters["other_peak_MiB"] = median(theirPeaks);
  st.counters["peak_delta_MiB"] = median(ourPeaks) - median(theirPeaks);
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartSideBySide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
