// Speed of link verification through the desktop program's Verifying
// Links... dialog against the engine's own loop, on the robot benchmark's
// generated site.
//
// The site (about 10,000 pages, each with an image, plus the fixture's
// extras and a second site on another port) is served by Debian's nginx on
// 127.0.0.1. Each side first explores it whole (not timed), then verifies
// every link, on the site and to other sites. One side runs the engine
// alone: SITE::VerifyLinks with a callback that answers "go on". The other
// runs the real program (edition 0, its main frame and status bar) on an
// Xvfb of its own and verifies through CVerifyingLinksDlg: the count shown
// and the dialog's pump run at every link, under its busy state, the fetch
// status lines in the status bar. Each side runs in a fresh process of its
// own (this program, run again), so that its CPU time is its own (the X
// server's is not counted). Printed: links per second and CPU time of both
// (medians of three runs each), and their ratios.
//
//   verify_bench [fan-out per level, default 10,10,10,9]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_display.h"
#include "bench_site.h"
#include "bench_support.h"
#include "dialogs/verify/verifying_links_dlg.h"
#include "frame/main_frame.h"
#include "model/site.h"
#include "web_map.h"

namespace {

using namespace bench;

void ExploreWhole(SITE& site) {
  site.Explore(1, 0, 0, nullptr, nullptr, nullptr);
  while (site.ExploreStep(true)) {
  }
}

void Describe(SITE& site, Figures& figures) {
  uint32_t found = 0, targets = 0;
  for (LINK* link : site.Links) {
    if (link->Referenced) {
      ++targets;
      found += link->Referenced->bInstance == 1 ? 1 : 0;
    }
  }
  figures["pages"] = site.Pages.count;
  figures["links"] = site.Links.count;
  figures["found"] = found;
  figures["targets"] = targets;
}

// The engine's callback: counts, and always goes on.
struct Counter {
  double links = 0;
};
int GoOn(void* context, int state, uint32_t done, uint32_t) {
  if (state == kProgressFinished) static_cast<Counter*>(context)->links = done;
  return kProgressGoOn;
}

// ---- The two sides, each in a process of its own ------------------------

const VerifyFlags kEveryLink = Verify::kOnSite | Verify::kOffSite;

int RunEngine(const std::string& homeUrl) {
  return MeasureInEngine([&](Figures& figures) {
    WebMap map = NewWebMap(homeUrl);
    SITE& site = *map.site;
    ExploreWhole(site);
    Counter counter;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    site.VerifyLinks(kEveryLink, &GoOn, &counter);
    figures["seconds"] = Since(start);
    figures["cpu_seconds"] = CpuSeconds() - cpu;
    figures["walked"] = counter.links;
    Describe(site, figures);
  });
}

int RunDialog(const std::string& homeUrl, char* argv0) {
  return MeasureInProgram(argv0, [&](Figures& figures) {
    WebMap map = NewWebMap(homeUrl);
    SITE& site = *map.site;
    ExploreWhole(site);
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    wxString count;
    {
      CVerifyingLinksDlg dialog(site, TheMainFrame());
      dialog.onSite = 1;
      dialog.offSite = 1;
      dialog.ShowModal();
      count = dialog.FindWindow(verifyingdlg::kCount)->GetLabel();
    }
    figures["seconds"] = Since(start);
    figures["cpu_seconds"] = CpuSeconds() - cpu;
    figures["walked"] = std::atof(count.utf8_string().c_str());
    Describe(site, figures);
  });
}

// ---- The orchestration --------------------------------------------------

constexpr int kRuns = 3;

int Orchestrate(int argc, char** argv) {
  BenchSite bench("bench-verify", FanOutArgument(argc, argv));
  if (!bench.Ready()) return 1;
  const std::string& home = bench.Site().HomeUrl();
  // Each side three times, in turn; the medians count.
  const auto sides = MediansOfSides("verify_bench", {{"--engine", home}, {"--dialog", home}}, kRuns);
  if (!sides) return 1;
  Figures engine = (*sides)[0], dialog = (*sides)[1];
  if (engine["links"] != dialog["links"] || engine["walked"] != dialog["walked"] ||
      engine["found"] != dialog["found"]) {
    std::fprintf(stderr, "the two runs differ: %g/%g links, %g/%g walked, %g/%g found\n",
                 engine["links"], dialog["links"], engine["walked"], dialog["walked"],
                 engine["found"], dialog["found"]);
    return 1;
  }
  const double links = engine["walked"];
  const double engineRate = links / engine["seconds"];
  const double dialogRate = links / dialog["seconds"];
  std::printf("site: %.0f pages, %.0f links walked, %.0f of %.0f link targets found\n",
              engine["pages"], links, engine["found"], engine["targets"]);
  std::printf("medians of %d runs of each side\n", kRuns);
  PrintHeading("dialog", "engine");
  PrintRate("links per second", dialogRate, engineRate);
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
