// Speed of the exploring robot against the limit of one-at-a-time fetching.
//
// A generated site of about 10,000 pages, each with an image (plus the
// fixture's extras and a second site on another port), is served by
// Debian's nginx on 127.0.0.1. The robot explores it whole (check of links
// to other sites on); a plain serial libcurl loop then makes the same
// requests, one at a time, with the same request head, writing each body to
// a file. Each side runs in a fresh process of its own (this program, run
// again), so that its CPU time and peak memory are its own. Printed: pages
// per second, CPU time and peak memory of both, their ratios, and the
// robot's memory per map object, and the cost of one page on each side
// (wall and CPU microseconds per page read), so that runs at several sizes
// show at once a cost that grows faster than the site.
//
//   robot_bench [pages, default 10000]       three levels of ten pages, then
//                                            as many leaves as make the size
//   robot_bench [fan-out per level, as 4,4,3,3]
//   robot_bench ... --spin=MICROSECONDS      the hand-over's look before it
//                                            parks (0: parks at once)
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fetch/http_fetch.h"
#include "fixture_site.h"
#include "model/site.h"
#include "nginx_fixture.h"
#include "serial_fetch_loop.h"
#include "services/engine.h"
#include "services/engine_services.h"
#include "web_map.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Figures = std::map<std::string, double>;

// A status bar that keeps the last prompt, as the program's does.
class BenchServices : public EngineServices {
 public:
  void SetStatusPrompt(const char* text) override { prompt_ = text; }

 private:
  std::string prompt_;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
double StatusKiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) return std::atof(line.c_str() + field.size() + 1);
  }
  return 0;
}

double HeapBytes() { return double(mallinfo2().uordblks); }

void Print(const Figures& figures) {
  for (const auto& [key, value] : figures) std::printf("%s=%.6f\n", key.c_str(), value);
}

// ---- The two sides, each in a process of its own ------------------------

int RunRobot(const std::string& homeUrl, const std::string& spin) {
  BenchServices services;
  SetEngineServices(&services);
  EngineTuning tuning;
  if (!spin.empty()) tuning.handOverSpin = std::chrono::microseconds(std::atol(spin.c_str()));
  std::optional<Engine> engine;
  engine.emplace(tuning);
  Figures figures;
  {
    WebMap map = NewWebMap(homeUrl);
    SITE& site = *map.site;
    figures["rss_before_kib"] = StatusKiB("VmRSS");
    const double heapBefore = HeapBytes();
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    site.Explore(1, 0, 0, nullptr, nullptr, nullptr);
    while (site.ExploreStep(true)) {
    }
    figures["seconds"] = std::chrono::duration<double>(Clock::now() - start).count();
    figures["cpu_seconds"] = CpuSeconds() - cpu;
    figures["peak_kib"] = StatusKiB("VmHWM");
    figures["heap_bytes"] = HeapBytes() - heapBefore;
    uint32_t read = 0;
    for (PAGE* page : site.Pages) read += page->bDynamic == 0 ? 1 : 0;
    figures["pages_read"] = read;
    figures["pages"] = site.Pages.count;
    figures["images"] = site.Images.count;
    figures["links"] = site.Links.count;
    figures["objects"] = double(site.Pages.count + site.Images.count + site.Gateways.count +
                                site.Media.count + site.Internet.count + site.Links.count);
  }
  engine.reset();
  SetEngineServices(nullptr);
  Print(figures);
  return 0;
}

int RunLoop(const std::string& requestFile, const std::string& bodyFolder) {
  std::vector<SerialRequest> requests;
  std::ifstream in(requestFile);
  std::string method, url;
  while (in >> method >> url) requests.push_back({method == "HEAD", url});
  fs::create_directories(bodyFolder);
  Figures figures;
  const double cpu = CpuSeconds();
  const auto start = Clock::now();
  const SerialLoopResult result = RunSerialFetchLoop(requests, bodyFolder);
  figures["seconds"] = std::chrono::duration<double>(Clock::now() - start).count();
  figures["cpu_seconds"] = CpuSeconds() - cpu;
  figures["peak_kib"] = StatusKiB("VmHWM");
  figures["answered"] = result.answered;
  figures["failed"] = result.failed;
  Print(figures);
  return 0;
}

// ---- The orchestration --------------------------------------------------

// Runs this program again with `args`; its figures, or none when it failed.
bool RunSide(const std::vector<std::string>& args, Figures& figures) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> all = {"robot_bench"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return false;
  }
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) figures[line.substr(0, eq)] = std::atof(line.c_str() + eq + 1);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && figures.count("seconds");
}

// A site of about `pages` pages: the home page, three levels of ten and
// the leaves below them (at least one under each third-level page), so that
// 10,000 pages are the fan-out 10,10,10,9 and 50,000 are 10,10,10,49.
std::vector<int> FanOutOfSize(long pages) {
  constexpr long kInner = 1 + 10 + 100 + 1000;
  const long leaves = std::max(1L, (pages - kInner + 500) / 1000);
  return {10, 10, 10, int(leaves)};
}

// A comma list is the fan-out per level; a single number, the site's size.
std::vector<int> FanOut(int argc, char** argv) {
  if (argc <= 1) return FanOutOfSize(10000);
  const std::string text = argv[1];
  if (text.find(',') == std::string::npos) return FanOutOfSize(std::atol(text.c_str()));
  std::vector<int> fanOut;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ',');) fanOut.push_back(std::atoi(part.c_str()));
  return fanOut;
}

int Orchestrate(int argc, char** argv) {
  // "--spin=N" may come anywhere; the other argument is the site's shape.
  std::string spin;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--spin=", 0) == 0) {
      spin = arg.substr(7);
    } else {
      rest.push_back(argv[i]);
    }
  }
  argc = int(rest.size());
  argv = rest.data();
  const fs::path scratch = fs::path(ORVALE_BINARY_DIR) / "bench-robot";
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  for (const char* sub : {"site", "other", "config", "cache", "windows", "bodies"}) {
    fs::create_directories(scratch / sub);
  }
  // The fetch layer's folders and its (empty) proxy settings stay in here.
  ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
  ::setenv("SYSTEMROOT", (scratch / "windows").c_str(), 1);

  NginxFixture other((scratch / "other").string());
  NginxFixture server((scratch / "site").string());
  if (!other.Running() || !server.Running()) {
    std::fprintf(stderr, "nginx: %s%s\n", other.Error().c_str(), server.Error().c_str());
    return 1;
  }
  FixtureShape shape;
  shape.fanOut = FanOut(argc, argv);
  shape.leafImages = true;
  const FixtureSite site(server.Url(""), other.Url(""), shape);
  if (!site.Write((scratch / "site").string(), (scratch / "other").string())) {
    std::fprintf(stderr, "cannot write the site under %s\n", scratch.c_str());
    return 1;
  }
  const ExpectedMap expected = site.Expect({});
  const std::string requestFile = (scratch / "requests.txt").string();
  {
    std::ofstream out(requestFile);
    for (const ExpectedRequest& r : expected.requests) out << (r.head ? "HEAD " : "GET ") << r.url << "\n";
  }
  uint32_t pagesRead = 0;
  for (const auto& entry : expected.objects) pagesRead += entry.second.analysed ? 1 : 0;

  Figures loop, robot;
  if (!RunSide({"--loop", requestFile, (scratch / "bodies").string()}, loop) ||
      !RunSide({"--robot", site.HomeUrl(), spin}, robot)) {
    std::fprintf(stderr, "a side of the benchmark failed\n");
    return 1;
  }
  if (uint32_t(robot["pages"]) != expected.Count(ObjectClass::kPage) ||
      uint32_t(robot["pages_read"]) != pagesRead ||
      uint32_t(robot["links"]) != expected.links.size()) {
    std::fprintf(stderr, "the robot's map is not the expected one: %g pages (%g read), %g links\n",
                 robot["pages"], robot["pages_read"], robot["links"]);
    return 1;
  }

  const double pages = pagesRead;
  const double robotRate = pages / robot["seconds"];
  const double loopRate = pages / loop["seconds"];
  std::printf("site: %u pages read, %zu requests (%u GET, the rest HEAD), %u map objects\n",
              pagesRead, expected.requests.size(),
              uint32_t(std::count_if(expected.requests.begin(), expected.requests.end(),
                                     [](const ExpectedRequest& r) { return !r.head; })),
              uint32_t(robot["objects"]));
  std::printf("%-22s %12s %12s %8s\n", "", "robot", "serial loop", "ratio");
  std::printf("%-22s %12.1f %12.1f %7.1f%%\n", "pages per second", robotRate, loopRate,
              100 * robotRate / loopRate);
  std::printf("%-22s %12.2f %12.2f %8.2f\n", "wall time (s)", robot["seconds"], loop["seconds"],
              robot["seconds"] / loop["seconds"]);
  std::printf("%-22s %12.2f %12.2f %8.2f\n", "CPU time (s)", robot["cpu_seconds"],
              loop["cpu_seconds"], robot["cpu_seconds"] / loop["cpu_seconds"]);
  std::printf("%-22s %12.0f %12.0f %8.2f\n", "peak memory (KiB)", robot["peak_kib"],
              loop["peak_kib"], robot["peak_kib"] / loop["peak_kib"]);
  const double micro = 1e6 / pages;
  std::printf("%-22s %12.1f %12.1f %8.2f\n", "wall us per page", robot["seconds"] * micro,
              loop["seconds"] * micro, robot["seconds"] / loop["seconds"]);
  std::printf("%-22s %12.1f %12.1f %8.2f\n", "CPU us per page", robot["cpu_seconds"] * micro,
              loop["cpu_seconds"] * micro, robot["cpu_seconds"] / loop["cpu_seconds"]);
  std::printf("robot memory per map object: %.0f bytes of heap, %.0f bytes of peak RSS growth\n",
              robot["heap_bytes"] / robot["objects"],
              (robot["peak_kib"] - robot["rss_before_kib"]) * 1024 / robot["objects"]);
  fs::remove_all(scratch, ignored);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--robot" && argc == 4) return RunRobot(argv[2], argv[3]);
  if (mode == "--loop" && argc == 4) return RunLoop(argv[2], argv[3]);
  return Orchestrate(argc, argv);
}
