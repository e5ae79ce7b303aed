// The whole app process from its start to its first painted frame, offscreen:
// the program is started with QM_EXIT_AFTER_FIRST_PAINT=1 and timed until it
// writes that it painted (and until it has exited), with the CPU it spent
// (all threads, to its exit) and its peak resident memory. Preferences go to
// a fresh folder each run (nothing restored). The argument says whether a
// content server is set: none (the offline first start) or a loopback one
// that answers the start-up requests at once.
// QM_BENCH_APP may name another build of the app: BM_StartSideBySide then
// runs the two in alternating pairs, five batches of 20 (a repetition each),
// and reports each batch's medians of the pairs' ratios (this / other) of the
// time to the first paint and of the CPU; the batches' median, min and max
// give the spread. The label names the other build.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/loopback_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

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

// A content server on 127.0.0.1 that answers the version and notice requests
// at once, for as long as the benchmark runs.
const std::string& contentServer() {
  // Never freed: its connections' threads may outlive the run.
  static const auto* server = new qm::bench::LoopbackServer([](const std::string& requestLine) -> std::string {
    if (requestLine.starts_with("GET /api/version ")) return R"({"data":{"id":1,"attributes":{"version":"1.0.0"}}})";
    return R"({"data":{"attributes":{"emergencyen":"","historyen":""}}})";
  });
  return server->base();
}

struct Run {
  double paintMs = -1;  // negative: it did not start, paint and exit cleanly
  double exitMs = 0;
  double cpuMs = 0;
  double peakMb = 0;
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0; }

// Runs `program` once: the wall time from the spawn to the line it writes
// after its first paint and to its exit, its CPU and its peak resident memory.
Run runOnce(const std::string& program, const std::filesystem::path& home, bool withServer) {
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home / "config");
  std::filesystem::create_directories(home / "data");
  std::vector<std::string> extra = {
      "QT_QPA_PLATFORM=offscreen",
      "QM_EXIT_AFTER_FIRST_PAINT=1",
      "XDG_CONFIG_HOME=" + (home / "config").string(),
      "XDG_DATA_HOME=" + (home / "data").string(),
  };
  if (withServer) extra.push_back("QM_CONTENT_SERVER=" + contentServer());
  std::vector<std::string> env = childEnvironment(extra);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  Run run;
  if (spawned != 0) {
    ::close(out[0]);
    return run;
  }
  // The console, until the app closes it: the moment the paint's line comes.
  std::string console;
  double paintMs = -1;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    console.append(buf, static_cast<std::size_t>(n));
    if (paintMs < 0 && console.find("first paint after") != std::string::npos) paintMs = ms(Clock::now() - start);
  }
  ::close(out[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  const double exitMs = ms(Clock::now() - start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || paintMs < 0) return run;
  run.paintMs = paintMs;
  run.exitMs = exitMs;
  run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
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

const char* serverLabel(const benchmark::State& st) { return st.range(0) ? "loopback content server" : "no server"; }

void BM_StartToFirstPaint(benchmark::State& st) {
  const auto home = scratchHome();
  const std::string other = otherApp();
  const std::string program = other.empty() ? QM_APP_PATH : other;
  std::vector<double> exits, cpus, peaks;
  for (auto _ : st) {
    const Run run = runOnce(program, home, st.range(0) != 0);
    if (run.paintMs < 0) {
      st.SkipWithError("the app did not start, paint and exit cleanly");
      break;
    }
    st.SetIterationTime(run.paintMs / 1000.0);
    exits.push_back(run.exitMs);
    cpus.push_back(run.cpuMs);
    peaks.push_back(run.peakMb);
  }
  st.counters["exit_ms"] = median(exits);
  st.counters["cpu_ms"] = median(cpus);
  st.counters["peak_MiB"] = median(peaks);
  st.SetLabel(std::string(serverLabel(st)) + ", " + program);
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartToFirstPaint)->ArgName("server")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// This build against QM_BENCH_APP, in alternating pairs (which goes first
// alternates too), so a machine that slows down or speeds up weighs on both
// alike. Time is this build's time to the first paint; the counters give the
// other's, the medians of the pairs' ratios (this / other) of that time, of
// the time to exit and of the CPU, and the difference of the median peaks.
void BM_StartSideBySide(benchmark::State& st) {
  const std::string other = otherApp();
  if (other.empty()) {
    st.SkipWithError("QM_BENCH_APP names no other build");
    for (auto _ : st) {
    }
    return;
  }
  const bool withServer = st.range(0) != 0;
  const auto home = scratchHome();
  std::vector<double> ours, theirs, paintRatios, exitRatios, cpuRatios, ourCpu, theirCpu, ourPeaks, theirPeaks;
  bool oursFirst = true;
  for (auto _ : st) {
    Run a, b;
    if (oursFirst) {
      a = runOnce(QM_APP_PATH, home, withServer);
      b = runOnce(other, home, withServer);
    } else {
      b = runOnce(other, home, withServer);
      a = runOnce(QM_APP_PATH, home, withServer);
    }
    oursFirst = !oursFirst;
    if (a.paintMs < 0 || b.paintMs < 0) {
      st.SkipWithError("an app did not start, paint and exit cleanly");
      break;
    }
    st.SetIterationTime(a.paintMs / 1000.0);
    ours.push_back(a.paintMs);
    theirs.push_back(b.paintMs);
    paintRatios.push_back(a.paintMs / b.paintMs);
    exitRatios.push_back(a.exitMs / b.exitMs);
    cpuRatios.push_back(a.cpuMs / b.cpuMs);
    ourCpu.push_back(a.cpuMs);
    theirCpu.push_back(b.cpuMs);
    ourPeaks.push_back(a.peakMb);
    theirPeaks.push_back(b.peakMb);
  }
  st.counters["ours_ms"] = median(ours);
  st.counters["other_ms"] = median(theirs);
  st.counters["ratio"] = median(paintRatios);
  st.counters["exit_ratio"] = median(exitRatios);
  st.counters["ours_cpu_ms"] = median(ourCpu);
  st.counters["other_cpu_ms"] = median(theirCpu);
  st.counters["cpu_ratio"] = median(cpuRatios);
  st.counters["peak_MiB"] = median(ourPeaks);
  st.counters["peak_delta_MiB"] = median(ourPeaks) - median(theirPeaks);
  st.SetLabel(std::string(serverLabel(st)) + ", against " + other);
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartSideBySide)
    ->ArgName("server")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace
