// Speed of the program's local protocol, on an Xvfb of its own:
//  - a browser's echo poke to the selection of the echoed page in a map
//    tree of 100,000 pages (the server's answer, the idle task, the walk
//    over every page that finds the URL, the reveal), against the walk
//    alone;
//  - a second start with a map to that map's window in the running copy
//    (the real program, QUENDRIX_PATH), and to the second copy's end.
// Each figure is the median of a few runs; the peak memory of this process
// is printed at the end.
//
//   launch_bench [pages, default 100000] [second starts, default 5]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_display.h"
#include "bench_support.h"
#include "core/idle_tasks.h"
#include "core/settings.h"
#include "launch/dde_service.h"
#include "launch/launch_host.h"
#include "model/site.h"
#include "platform/local_socket.h"
#include "tree/map_tree_ctrl.h"
#include "x_client.h"
#include "x_server.h"

// POSIX leaves the declaration of this to the program. SecondStartBench reads it to build the
// environment of the copies it starts.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using namespace bench;

// The program's idle time, as the application gives it: events, then the
// idle tasks.
void Turn() {
  // The argument is wxWidgets' onlyIfNeeded: a Yield inside another Yield then returns quietly
  // instead of raising an assertion.
  wxTheApp->Yield(true);
  RunIdleTasks(0, false);
}

// The poke comes from a second thread while this one keeps turning events and idle tasks, as the
// answer to it is part of what is timed. The frame, tree, map and host all live for the whole
// call, and the host's callback refers to locals here, so the service is stopped and the host
// replaced before they go.
void EchoBench(int pages) {
  QuietView view;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "launch bench", wxPoint(0, 0), wxSize(900, 800));
  auto* tree = new CMapTreeCtrl(&view);
  tree->Create(frame, wxPoint(0, 0), wxSize(0, 0), 0, 0, 1);
  tree->Initialize();
  frame->Show();
  // The tree is created with no size and gets one only when the frame lays out its sole child. The
  // limit of 50 turns keeps a frame that is never laid out from holding up the run for good.
  for (int i = 0; i < 50 && tree->GetClientSize().y < 100; ++i) wxTheApp->Yield(true);

  const int sections = 100;
  // The last argument is the pages left after the home page and the sections, divided by the
  // sections and rounded up: for 100000 it is (99899 + 99) / 100 = 999. The count printed is read
  // back from the map, because rounding can move it off the number asked for.
  GeneratedMap map =
      MakeMap("www.example.com", sections, std::max(1, (pages - 1 - sections + sections - 1) / sections));
  CNodeItemRecord root;
  root.Object = map.site->HomePage;
  root.bExpandable = 1;
  tree->SetRoot(root);
  const int pageCount = static_cast<int>(map.site->Pages.count);

  std::atomic<bool> delivered{false};
  Clock::time_point selectedAt;
  LaunchHost host;
  // The time is taken before the flag is set. The flag is atomic, so once the waiting loop sees it
  // true, selectedAt can be read without a lock.
  host.echoToActiveDocument = [&](const std::string& text) {
    tree->SelectEchoedUrl(text.c_str());
    selectedAt = Clock::now();
    delivered = true;
  };
  SetLaunchHost(host);
  if (StartDdeServer() != 0) {
    std::printf("no local service\n");
    return;
  }

  // The run's parity picks the last or the last but one leaf, so run and run + 1 give different
  // pages. The URL is in quotes, as the first of four fields parted by commas.
  auto echoOf = [&](int run) {
    PAGE* page = map.leaves[map.leaves.size() - 1 - static_cast<size_t>(run % 2)];
    return "\"" + std::string(page->ObjectURL->CanonicalText()) + "\",\"text/html\",0xFFFFFFFF,0";
  };
  std::vector<double> full, walk;
  for (int run = 0; run < 9; ++run) {
    const std::string echo = echoOf(run);
    // This has to come before the thread starts, or the true left by the run before would end the
    // wait at once.
    delivered = false;
    Clock::time_point pokedAt;
    std::thread browser([&] {
      ipc::ClientConversation conversation;
      const auto deadline = ipc::Clock::now() + std::chrono::seconds(10);
      conversation.Connect("FENWOLD", "WWW_URLEcho", deadline);
      // The clock starts after Connect, so making the conversation is not counted. The main thread
      // reads this value only after the join.
      pokedAt = Clock::now();
      conversation.Poke(echo, deadline);
    });
    while (!delivered) Turn();
    browser.join();
    // Run 0 warms things up and is left out here, but its walk is kept: the medians are of 8 pokes
    // and 9 walks.
    if (run > 0) full.push_back(std::chrono::duration<double>(selectedAt - pokedAt).count());
    // The walk alone, on the other page.
    const std::string other = echoOf(run + 1);
    const auto start = Clock::now();
    tree->SelectEchoedUrl(other.c_str());
    walk.push_back(Since(start));
  }
  std::printf("echo poke to the page selected, map of %d pages (the last one echoed): %.2f ms (median of %zu)\n",
              pageCount, Median(full) * 1000, full.size());
  std::printf("  of which the walk and reveal (SelectEchoedUrl alone): %.2f ms\n", Median(walk) * 1000);
  StopDdeServer();
  SetLaunchHost(LaunchHost());
  // The items go while the map they were made from still exists. Destroy only schedules the
  // frame's deletion, so the events get one more turn before the locals end.
  tree->DeleteAllItems();
  frame->Destroy();
  wxTheApp->Yield(true);
}

// Starts a program and answers its process id, or -1 on failure. args[0] must be a full path,
// since posix_spawn does not search PATH. The strings are copied to get writable text, and the
// copies must not change once their pointers are taken; both pointer lists end in a null.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args, e = environment;
  for (std::string& text : a) argv.push_back(text.data());
  argv.push_back(nullptr);
  for (std::string& text : e) envp.push_back(text.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return pid;
}

// Polls every 2 ms, so a time taken after it can be late by about that much, plus the cost of one
// test of the condition. The limit is looked at only between tests.
template <class Condition>
bool Await(Condition condition, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void SecondStartBench(const PrivateXServer& x, int starts) {
  const fs::path base = fs::path(ORVALE_BINARY_DIR) / "bench-launch";
  std::error_code ignored;
  fs::remove_all(base, ignored);
  fs::create_directories(base / "home/.config", ignored);
  fs::create_directories(base / "maps", ignored);
  char runtime[] = "/tmp/orvbench-XXXXXX";
  if (!::mkdtemp(runtime)) return;
  std::vector<std::string> environment;
  // The six variables are dropped before new values are added, since with two entries of one name
  // a program may see the old one. The "=" in each prefix keeps a longer name such as HOMEPAGE
  // from matching HOME.
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    bool keep = true;
    for (const char* prefix : {"DISPLAY=", "HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",
                               "XDG_DATA_HOME=", "XDG_RUNTIME_DIR="})
      keep = keep && text.rfind(prefix, 0) != 0;
    if (keep) environment.push_back(text);
  }
  const std::string home = (base / "home").string();
  environment.insert(environment.end(),
                     {"DISPLAY=" + x.Display(), "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                      "XDG_CACHE_HOME=" + home + "/.cache", "XDG_DATA_HOME=" + home + "/.local/share",
                      std::string("XDG_RUNTIME_DIR=") + runtime});

  XClient client(x.Display());
  const pid_t first = Spawn({QUENDRIX_PATH}, environment);
  // Both signs of readiness are awaited before any timing, so the first copy's own start is not
  // counted. If either fails to come within its 30 seconds, no run is made.
  const bool up = Await([&] { return !client.WindowsOf(first).empty(); }, std::chrono::seconds(30)) &&
                  Await([&] { return fs::exists(std::string(runtime) + "/orvale/FENWOLD"); },
                        std::chrono::seconds(30));
  std::vector<double> shown, ended;
  for (int run = 0; up && run < starts; ++run) {
    // Each run has a domain of its own, so a window left open by an earlier run cannot pass for
    // the new one.
    const std::string domain = "start" + std::to_string(run) + ".example";
    const std::string path = (base / "maps" / (domain + ".vtl")).string();
    GeneratedMap map = MakeMap(domain, 10, 10);
    map.site->WriteMap(path.c_str(), 0, nullptr, nullptr);
    const auto start = Clock::now();
    const pid_t second = Spawn({QUENDRIX_PATH, path}, environment);
    bool secondEnded = false;
    const bool titled = Await(
        [&] {
          // With WNOHANG the call gives 0 while the second copy runs and its id once it has ended.
          // The flag stops further calls, as an ended process can be waited for only once.
          if (!secondEnded && ::waitpid(second, nullptr, WNOHANG) == second) {
            secondEnded = true;
            ended.push_back(Since(start));
          }
          for (const XWindowInfo& window : client.WindowsOf(first)) {
            // Tests whether the title ends in the domain. The length check comes first because the
            // subtraction is unsigned and would wrap on a shorter title.
            if (window.title.size() >= domain.size() &&
                window.title.compare(window.title.size() - domain.size(), domain.size(), domain) == 0)
              return true;
          }
          return false;
        },
        std::chrono::seconds(30));
    if (!titled) {
      std::printf("second start %d: the map window did not come\n", run);
      ::kill(second, SIGTERM);
      ::waitpid(second, nullptr, 0);
      break;
    }
    shown.push_back(Since(start));
    // The window came before the second copy ended, so its end is awaited here, which also keeps
    // runs from overlapping.
    if (!secondEnded) {
      ::waitpid(second, nullptr, 0);
      ended.push_back(Since(start));
    }
  }
  if (!shown.empty()) {
    std::printf("second start to the map's window in the running copy: %.0f ms (median of %zu)\n",
                Median(shown) * 1000, shown.size());
    std::printf("  the second copy ended after %.0f ms\n", Median(ended) * 1000);
  }
  // The test matters because Spawn answers -1 on failure, and kill with -1 signals every process
  // it may reach. The folders are removed only after the copy has ended.
  if (first > 0) {
    ::kill(first, SIGTERM);
    ::waitpid(first, nullptr, 0);
  }
  fs::remove_all(runtime, ignored);
  fs::remove_all(base, ignored);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number: the map then gets the smallest size, and 0 starts
  // make no timed run.
  const int pages = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int starts = argc > 2 ? std::atoi(argv[2]) : 5;
  PrivateXServer server;
  if (!XServerUp(server)) return 1;
  // This process serves the same name, FENWOLD, as the program it starts. Separate runtime folders
  // keep the two services apart; this one must be set before the service starts.
  char runtime[] = "/tmp/orvbench-XXXXXX";
  if (!::mkdtemp(runtime)) return 1;
  ::setenv("XDG_RUNTIME_DIR", runtime, 1);
  UseXServer(server);
  if (!StartToolkit(new BenchApp, argv[0], "wx could not start")) return 1;
  {
    CSettings settings("");  // the defaults: synchronizing on
    new CDeferredDeleteTask;   // as the application has it; the idle list owns it
    // The loop is never run here; it is made the active one for the Yield calls to work on.
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    EchoBench(pages);
    SecondStartBench(server, starts);
    std::printf("peak memory of the echo side: %.1f MiB\n", PeakKiB() / 1024.0);
    DeleteHookLists();
  }
  // The block above has ended, so the settings and the event loop are gone before the toolkit is
  // taken down.
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::error_code ignored;
  fs::remove_all(runtime, ignored);
  return 0;
}
