// Start-up: launch of the real program (headless, fixed frame time, the data
// set packed) to its first interactive frame, and the peak memory of the run.
// The program itself logs "N ms from launch to the first frame"; the process
// is timed from outside too (launch to exit after one frame), with its CPU
// time (user + system, the figure to compare on a loaded machine).
//
//   bench_startup [--benchmark_repetitions=5]
// The program is the "velmora" beside this one; the data set is
// $VELMORA_DATA_ROOT, else ./data, else ../build/data.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

static std::string Exe() { return (fs::read_symlink("/proc/self/exe").parent_path() / "velmora").string(); }

static std::string DataDir() {
  if (const char* d = std::getenv("VELMORA_DATA_ROOT")) return d;
  fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  for (fs::path p : {here / "data", here / "../build/data", fs::path("/work/main/build/data")})
    if (fs::exists(p / "res.xml")) return fs::absolute(p).string();
  return "data";
}

static void BM_LaunchToFirstFrame(benchmark::State& state) {
  std::string exe = Exe(), data = DataDir();
  char tmpl[] = "/tmp/velmora-bench-XXXXXX";
  std::string user = mkdtemp(tmpl) ? tmpl : "/tmp/velmora-bench";
  long peakKb = 0;
  double firstFrameMs = 0, cpuMs = 0;
  int runs = 0;
  for (auto _ : state) {
    fs::remove_all(user + "/data");
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execl(exe.c_str(), exe.c_str(), "--headless", "--fixed-dt", "--frames", "1", "--data-dir", data.c_str(),
            "--user-dir", user.c_str(), (char*)nullptr);
      _exit(127);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not start");
      break;
    }
    peakKb = std::max(peakKb, ru.ru_maxrss);
    // CPU time of the run (user + system): on a machine shared with other
    // work the wall time mostly measures the queue, this does not.
    cpuMs += (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
    ++runs;
    std::ifstream log(user + "/data/log.xml");
    std::stringstream ss;
    ss << log.rdbuf();
    std::string s = ss.str();
    size_t at = s.find(" ms from launch to the first frame");
    if (at != std::string::npos) {
      size_t b = s.rfind(' ', at - 1);
      firstFrameMs = std::atof(s.substr(b + 1, at - b - 1).c_str());
    }
  }
  state.counters["first_frame_ms"] = firstFrameMs;
  state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
  state.counters["cpu_ms"] = runs ? cpuMs / runs : 0;
  fs::remove_all(user);
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
