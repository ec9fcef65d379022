// The real program as its user starts it, on an Xvfb of its own:
//  - start to the main window (no map);
//  - start with a map of 100,000 objects on the command line until it has
//    opened, its tree shown (the main window is titled with the map's
//    domain), with the program's peak memory then;
//  - closing it (the window manager's close until the program has ended);
//  - SITE::WriteMap of that map in this process, for scale (saving it
//    through Save in the running program is map_document_bench's).
// Each figure is the median of a few runs.
//
//   program_bench [runs, default 5]
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "document/save_filter.h"
#include "map_builder.h"
#include "model/site.h"
#include "program_run.h"
#include "services/engine.h"
#include "wait_for.h"
#include "x_client.h"
#include "x_server.h"

namespace {

using namespace bench;
constexpr const char* kDomain = "large.example.com";
// The main window's title once the map has opened: the map's server domain
// (MapBuilder's server). While the map is read it is titled with the file
// name, and a close then is refused (nothing closes under a long
// operation), so the close is timed from this title on.
constexpr const char* kOpenedTitle = "Ambrelle - www.example.com";

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// 100,000 objects: 33,333 pages under the home page, each with an image
// (reached by first-discovery links), and the links.
std::unique_ptr<MapBuilder> LargeMap() {
  const std::string site = std::string("http://") + kDomain;
  auto builder = std::make_unique<MapBuilder>((site + "/index.html").c_str());
  PAGE* home = builder->Page((site + "/index.html").c_str());
  home->bDynamic = 0;
  builder->site->HomePage = home;
  for (int i = 0; i < 33333; ++i) {
    PAGE* page = builder->Child((site + "/p" + std::to_string(i) + ".html").c_str(), home);
    page->bDynamic = 0;
    builder->Image((site + "/i" + std::to_string(i) + ".gif").c_str(), page);
  }
  return builder;
}

std::optional<XWindowInfo> MainWindow(XClient& client, pid_t pid) {
  for (const XWindowInfo& window : client.WindowsOf(pid))
    if (window.title.rfind("Ambrelle", 0) == 0) return window;
  return std::nullopt;
}

long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  XInitThreads();
  PrivateXServer x;
  if (!XServerUp(x)) return 1;
  XClient client(x.Display());
  const std::string folder = std::string(ORVALE_BINARY_DIR) + "/bench-program";
  std::filesystem::create_directories(folder);
  const std::string mapPath = folder + "/large.vtl";

  // The map, and the engine's own write of it.
  std::vector<double> engineSaves;
  {
    const Engine engine;
    auto builder = LargeMap();
    for (int i = 0; i < runs; ++i) {
      PrepareForSave(CurrentSaveFilter());
      const auto start = Clock::now();
      if (builder->site->WriteMap(mapPath.c_str(), 0, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "the map could not be written\n");
        return 1;
      }
      engineSaves.push_back(Seconds(start, Clock::now()));
    }
  }
  const ProgramRun::Folders folders = ProgramRun::MakeFolders("bench");

  std::vector<double> starts, opens, closes;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    {
      const auto start = Clock::now();
      ProgramRun run(QUENDRIX_PATH, x, folders);
      if (!WaitFor([&] { return MainWindow(client, run.Pid()).has_value(); })) return 1;
      starts.push_back(Seconds(start, Clock::now()));
      client.Close(MainWindow(client, run.Pid())->id);
      run.WaitForExit();
    }
    {
      const auto start = Clock::now();
      ProgramRun run(QUENDRIX_PATH, x, folders, {mapPath});
      const bool shown = WaitFor(
          [&] {
            const auto window = MainWindow(client, run.Pid());
            return window && window->title == kOpenedTitle;
          },
          std::chrono::seconds(120));
      if (!shown) {
        std::fprintf(stderr, "the map window did not show\n");
        return 1;
      }
      opens.push_back(Seconds(start, Clock::now()));
      peak = std::max(peak, PeakKiB(run.Pid()));

      const XWindowInfo window = *MainWindow(client, run.Pid());
      const auto closeStart = Clock::now();
      client.Close(window.id);
      if (!run.WaitForExit(std::chrono::seconds(60))) {
        std::fprintf(stderr, "the program did not end after the close\n");
        return 1;
      }
      closes.push_back(Seconds(closeStart, Clock::now()));
    }
  }
  std::filesystem::remove_all(folder);

  std::printf("start to the main window:              %.3f s\n", Median(starts));
  std::printf("start with a 100,000-object map shown: %.3f s (peak memory %.1f MiB)\n",
              Median(opens), peak / 1024.0);
  std::printf("closing it (until the program ended):  %.3f s\n", Median(closes));
  std::printf("SITE::WriteMap of the same map:        %.3f s\n", Median(engineSaves));
  return 0;
}
