// Speed of exploring through the desktop program's Exploring... dialog
// against the engine's own loop, on the robot benchmark's generated site.
//
// The site (about 10,000 pages, each with an image, plus the fixture's
// extras and a second site on another port) is served by Debian's nginx on
// 127.0.0.1. One side runs the engine alone: Explore, then ExploreStep until
// the end, with a status prompt that only keeps its text. The other runs
// the real program (edition 0, its main frame and status bar) on an Xvfb of
// its own and explores the same site through CExploringDlg: the six counts
// brought up to date and the dialog's pump run at every step, the fetch
// status lines in the status bar. Both check links to other sites. Each
// side runs in a fresh process of its own (this program, run again), so
// that its CPU time is its own (the X server's is not counted). Printed:
// pages per second and CPU time of both (medians of three runs each), and
// their ratios.
//
//   explore_bench [fan-out per level, default 10,10,10,9]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_display.h"
#include "bench_site.h"
#include "bench_support.h"
#include "dialogs/explore/exploring_dlg.h"
#include "frame/main_frame.h"
#include "model/site.h"
#include "web_map.h"

namespace {

using namespace bench;

void Describe(SITE& site, Figures& figures) {
  uint32_t read = 0;
  for (PAGE* page : site.Pages) read += page->bDynamic == 0 ? 1 : 0;
  figures["pages_read"] = read;
  figures["pages"] = site.Pages.count;
  figures["links"] = site.Links.count;
}

// ---- The two sides, each in a process of its own ------------------------

int RunEngine(const std::string& homeUrl) {
  return MeasureInEngine([&](Figures& figures) {
    WebMap map = NewWebMap(homeUrl);
    SITE& site = *map.site;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    site.Explore(1, 0, 0, nullptr, nullptr, nullptr);
    double steps = 0;
    while (site.ExploreStep(true)) ++steps;
    figures["seconds"] = Since(start);
    figures["cpu_seconds"] = CpuSeconds() - cpu;
    figures["steps"] = steps;
    Describe(site, figures);
  });
}

int RunDialog(const std::string& homeUrl, char* argv0) {
  return MeasureInProgram(argv0, [&](Figures& figures) {
    WebMap map = NewWebMap(homeUrl);
    SITE& site = *map.site;
    double steps = 0;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    {
      CExploringDlg dialog(TheMainFrame(), site, true, 0xFFFFFFFFu, 0, nullptr);
      dialog.SetStepObserver([&steps] { ++steps; });
      dialog.ShowModal();
    }
    figures["seconds"] = Since(start);
    figures["cpu_seconds"] = CpuSeconds() - cpu;
    figures["steps"] = steps;
    Describe(site, figures);
  });
}

// ---- The orchestration --------------------------------------------------

constexpr int kRuns = 3;

int Orchestrate(int argc, char** argv) {
  BenchSite bench("bench-explore", FanOutArgument(argc, argv));
  if (!bench.Ready()) return 1;
  const std::string& home = bench.Site().HomeUrl();
  // Each side three times, in turn; the medians count.
  const auto sides = MediansOfSides("explore_bench", {{"--engine", home}, {"--dialog", home}}, kRuns);
  if (!sides) return 1;
  Figures engine = (*sides)[0], dialog = (*sides)[1];
  if (engine["pages"] != dialog["pages"] || engine["pages_read"] != dialog["pages_read"] ||
      engine["links"] != dialog["links"]) {
    std::fprintf(stderr, "the two maps differ: %g/%g pages, %g/%g read, %g/%g links\n",
                 engine["pages"], dialog["pages"], engine["pages_read"], dialog["pages_read"],
                 engine["links"], dialog["links"]);
    return 1;
  }
  const double pages = engine["pages_read"];
  const double engineRate = pages / engine["seconds"];
  const double dialogRate = pages / dialog["seconds"];
  std::printf("site: %.0f pages read, %.0f pages and %.0f links in the map, %.0f steps\n", pages,
              engine["pages"], engine["links"], dialog["steps"]);
  std::printf("medians of %d runs of each side\n", kRuns);
  PrintHeading("dialog", "engine");
  PrintRate("pages per second", dialogRate, engineRate);
  PrintTimes(dialog, engine);
  bench.RemoveScratch();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--engine" && argc == 3) return RunEngine(argv[2]);
  if (mode == "--dialog" && argc == 3) return RunDialog(argv[2], argv[0]);
  return Orchestrate(argc, argv);
}
