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
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/fenwold_app.h"
#include "dialogs/verify/verifying_links_dlg.h"
#include "fixture_site.h"
#include "frame/main_frame.h"
#include "model/site.h"
#include "nginx_fixture.h"
#include "services/engine.h"
#include "services/engine_services.h"
#include "web_map.h"
#include "x_server.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
using Figures = std::map<std::string, double>;

// A status bar that keeps the last prompt.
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

void Print(const Figures& figures) {
  for (const auto& [key, value] : figures) std::printf("%s=%.6f\n", key.c_str(), value);
}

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
  BenchServices services;
  SetEngineServices(&services);
  std::optional<Engine> engine;
  engine.emplace();
  Figures figures;
  {
    WebMap map = NewWebMap(homeUrl);
    SITE& site = *map.site;
    ExploreWhole(site);
    Counter counter;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    site.VerifyLinks(kEveryLink, &GoOn, &counter);
    figures["seconds"] = std::chrono::duration<double>(Clock::now() - start).count();
    figures["cpu_seconds"] = CpuSeconds() - cpu;
    figures["walked"] = counter.links;
    Describe(site, figures);
  }
  engine.reset();
  SetEngineServices(nullptr);
  Print(figures);
  return 0;
}

int RunDialog(const std::string& homeUrl, char* argv0) {
  PrivateXServer x;
  if (!x.Running()) {
    std::fprintf(stderr, "Xvfb could not be started\n");
    return 1;
  }
  ::setenv("DISPLAY", x.Display().c_str(), 1);
  ::setenv("GDK_BACKEND", "x11", 1);
  ::setenv("NO_AT_BRIDGE", "1", 1);
  auto* app = new CFenwoldApp(0);  // wx deletes it at clean-up
  wxApp::SetInstance(app);
  int argc = 1;
  char* argv[] = {argv0, nullptr};
  if (!wxEntryStart(argc, argv) || !app->CallOnInit()) {
    std::fprintf(stderr, "the program did not start\n");
    return 1;
  }
  Figures figures;
  app->CallAfter([&] {
    {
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
      figures["seconds"] = std::chrono::duration<double>(Clock::now() - start).count();
      figures["cpu_seconds"] = CpuSeconds() - cpu;
      figures["walked"] = std::atof(count.utf8_string().c_str());
      Describe(site, figures);
    }
    if (CMainFrame* frame = TheMainFrame()) frame->Close(true);
    wxTheApp->ExitMainLoop();
  });
  app->OnRun();
  app->OnExit();
  wxEntryCleanup();
  Print(figures);
  return figures.count("seconds") ? 0 : 1;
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
  std::vector<std::string> all = {"verify_bench"};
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

constexpr int kRuns = 3;

// The median of every figure over the runs.
Figures Median(const std::vector<Figures>& runs) {
  Figures median;
  for (const auto& [key, value] : runs.front()) {
    (void)value;
    std::vector<double> values;
    for (const Figures& run : runs) values.push_back(run.count(key) ? run.at(key) : 0);
    std::sort(values.begin(), values.end());
    median[key] = values[values.size() / 2];
  }
  return median;
}

std::vector<int> FanOut(int argc, char** argv) {
  std::vector<int> fanOut;
  if (argc > 1) {
    std::istringstream in(argv[1]);
    for (std::string part; std::getline(in, part, ',');) fanOut.push_back(std::atoi(part.c_str()));
  }
  return fanOut.empty() ? std::vector<int>{10, 10, 10, 9} : fanOut;
}

int Orchestrate(int argc, char** argv) {
  const fs::path scratch = fs::path(ORVALE_BINARY_DIR) / "bench-verify";
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  for (const char* sub : {"site", "other", "config", "cache", "windows"}) {
    fs::create_directories(scratch / sub);
  }
  // The program's settings, the fetch layer's folders and its (empty)
  // proxy settings stay in here.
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
  // Each side three times, in turn; the medians count.
  std::vector<Figures> engines, dialogs;
  for (int run = 0; run < kRuns; ++run) {
    Figures engine, dialog;
    if (!RunSide({"--engine", site.HomeUrl()}, engine) ||
        !RunSide({"--dialog", site.HomeUrl()}, dialog)) {
      std::fprintf(stderr, "a side of the benchmark failed\n");
      return 1;
    }
    engines.push_back(engine);
    dialogs.push_back(dialog);
  }
  Figures engine = Median(engines);
  Figures dialog = Median(dialogs);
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
  std::printf("%-22s %12s %12s %8s\n", "", "dialog", "engine", "ratio");
  std::printf("%-22s %12.1f %12.1f %7.1f%%\n", "links per second", dialogRate, engineRate,
              100 * dialogRate / engineRate);
  std::printf("%-22s %12.2f %12.2f %8.2f\n", "wall time (s)", dialog["seconds"],
              engine["seconds"], dialog["seconds"] / engine["seconds"]);
  std::printf("%-22s %12.2f %12.2f %8.2f\n", "CPU time (s)", dialog["cpu_seconds"],
              engine["cpu_seconds"], dialog["cpu_seconds"] / engine["cpu_seconds"]);
  fs::remove_all(scratch, ignored);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--engine" && argc == 3) return RunEngine(argv[2]);
  if (mode == "--dialog" && argc == 3) return RunDialog(argv[2], argv[0]);
  return Orchestrate(argc, argv);
}
