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
#include "dialogs/explore/exploring_dlg.h"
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

void Describe(SITE& site, Figures& figures) {
  uint32_t read = 0;
  for (PAGE* page : site.Pages) read += page->bDynamic == 0 ? 1 : 0;
  figures["pages_read"] = read;
  figures["pages"] = site.Pages.count;
  figures["links"] = site.Links.count;
}

// ---- The two sides, each in a process of its own ------------------------

int RunEngine(const std::string& homeUrl) {
  BenchServices services;
  SetEngineServices(&services);
  std::optional<Engine> engine;
  engine.emplace();
  Figures figures;
  {
    WebMap map = NewWebMap(homeUrl);
    SITE& site = *map.site;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    site.Explore(1, 0, 0, nullptr, nullptr, nullptr);
    double steps = 0;
    while (site.ExploreStep(true)) ++steps;
    figures["seconds"] = std::chrono::duration<double>(Clock::now() - start).count();
    figures["cpu_seconds"] = CpuSeconds() - cpu;
    figures["steps"] = steps;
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
      double steps = 0;
      const double cpu = CpuSeconds();
      const auto start = Clock::now();
      {
        CExploringDlg dialog(TheMainFrame(), site, true, 0xFFFFFFFFu, 0, nullptr);
        dialog.SetStepObserver([&steps] { ++steps; });
        dialog.ShowModal();
      }
      figures["seconds"] = std::chrono::duration<double>(Clock::now() - start).count();
      figures["cpu_seconds"] = CpuSeconds() - cpu;
      figures["steps"] = steps;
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
  std::vector<std::string> all = {"explore_bench"};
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
  const fs::path scratch = fs::path(ORVALE_BINARY_DIR) / "bench-explore";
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
  std::printf("%-22s %12s %12s %8s\n", "", "dialog", "engine", "ratio");
  std::printf("%-22s %12.1f %12.1f %7.1f%%\n", "pages per second", dialogRate, engineRate,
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
