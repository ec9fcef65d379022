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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_site.h"
#include "bench_support.h"
#include "fetch/http_fetch.h"
#include "model/site.h"
#include "serial_fetch_loop.h"
#include "web_map.h"

namespace fs = std::filesystem;

namespace {

using namespace bench;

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

// ---- The two sides, each in a process of its own ------------------------

int RunRobot(const std::string& homeUrl, const std::string& spin) {
  EngineTuning tuning;
  if (!spin.empty()) tuning.handOverSpin = std::chrono::microseconds(std::atol(spin.c_str()));
  return MeasureInEngine(
      [&](Figures& figures) {
        WebMap map = NewWebMap(homeUrl);
        SITE& site = *map.site;
        figures["rss_before_kib"] = StatusKiB("VmRSS");
        const double heapBefore = HeapBytes();
        const double cpu = CpuSeconds();
        const auto start = Clock::now();
        site.Explore(1, 0, 0, nullptr, nullptr, nullptr);
        while (site.ExploreStep(true)) {
        }
        figures["seconds"] = Since(start);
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
      },
      tuning);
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
  figures["seconds"] = Since(start);
  figures["cpu_seconds"] = CpuSeconds() - cpu;
  figures["peak_kib"] = StatusKiB("VmHWM");
  figures["answered"] = result.answered;
  figures["failed"] = result.failed;
  PrintFigures(figures);
  return 0;
}

// ---- The orchestration --------------------------------------------------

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
  return FanOutList(text);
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
  BenchSite bench("bench-robot", FanOut(argc, argv));
  if (!bench.Ready()) return 1;
  const FixtureSite& site = bench.Site();
  const fs::path& scratch = bench.Scratch();
  fs::create_directories(scratch / "bodies");
  const ExpectedMap expected = site.Expect({});
  const std::string requestFile = (scratch / "requests.txt").string();
  {
    std::ofstream out(requestFile);
    for (const ExpectedRequest& r : expected.requests) out << (r.head ? "HEAD " : "GET ") << r.url << "\n";
  }
  uint32_t pagesRead = 0;
  for (const auto& entry : expected.objects) pagesRead += entry.second.analysed ? 1 : 0;

  const auto sides = MediansOfSides(
      "robot_bench",
      {{"--loop", requestFile, (scratch / "bodies").string()}, {"--robot", site.HomeUrl(), spin}}, 1);
  if (!sides) return 1;
  Figures loop = (*sides)[0], robot = (*sides)[1];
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
  PrintHeading("robot", "serial loop");
  PrintRate("pages per second", robotRate, loopRate);
  PrintTimes(robot, loop);
  PrintRow("peak memory (KiB)", robot["peak_kib"], loop["peak_kib"], 0);
  const double micro = 1e6 / pages;
  PrintRow("wall us per page", robot["seconds"] * micro, loop["seconds"] * micro, 1);
  PrintRow("CPU us per page", robot["cpu_seconds"] * micro, loop["cpu_seconds"] * micro, 1);
  std::printf("robot memory per map object: %.0f bytes of heap, %.0f bytes of peak RSS growth\n",
              robot["heap_bytes"] / robot["objects"],
              (robot["peak_kib"] - robot["rss_before_kib"]) * 1024 / robot["objects"]);
  bench.RemoveScratch();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--robot" && argc == 4) return RunRobot(argv[2], argv[3]);
  if (mode == "--loop" && argc == 4) return RunLoop(argv[2], argv[3]);
  return Orchestrate(argc, argv);
}
