// A second start of the real program beside a first copy, as its user
// starts it from a shell: the map goes to the running copy, and the second
// copy ends at once without a window; without a command line, with no
// first copy, or with a first copy that never answers, it starts as a copy
// of its own.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "program_run.h"
#include "screenshots.h"
#include "second_start_maps.h"
#include "window_manager.h"
#include "wait_for.h"
#include "x_client.h"
#include "x_server.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Compared as a prefix, since an open map adds its domain at the end of the title.
constexpr const char* kTitle = "Ambrelle";

// Each test gets its own X server and folders. Copies started with the same folders share the
// runtime folder, and so compete for, or talk over, the one socket in it.
class SecondStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.Running());
    client = std::make_unique<XClient>(x.Display());
    ASSERT_TRUE(client->IsOpen());
    folders = ProgramRun::MakeFolders("copies");
    maps = folders.home + "/maps";
    fs::create_directories(maps + "/sub");
  }
  std::optional<XWindowInfo> MainWindow(pid_t pid) {
    for (const XWindowInfo& w : client->WindowsOf(pid))
      if (w.title.rfind(kTitle, 0) == 0) return w;
    return std::nullopt;
  }
  // The first copy, up with its main window and its local service.
  std::unique_ptr<ProgramRun> StartFirstCopy(std::vector<std::string> args = {}) {
    auto run = std::make_unique<ProgramRun>(QUENDRIX_PATH, x, folders, args);
    // Either sight of a window will do: ClientWindowsOf also looks inside a window manager's
    // frames, as in the twm test.
    EXPECT_TRUE(WaitFor([&] {
      return MainWindow(run->Pid()).has_value() || !ClientWindowsOf(x.Display(), run->Pid()).empty();
    })) << "no first copy";
    // The window alone is not enough: a second start made before the socket exists would find no
    // copy to hand its map to.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(SocketPath()); })) << "no local service";
    return run;
  }
  std::string SocketPath() const { return folders.runtime + "/orvale/FENWOLD"; }
  // Runs a second start to its end; its status, having watched that it
  // never showed a window.
  std::optional<int> HandOff(std::vector<std::string> args, const std::string& workingFolder = "") {
    // The copy keeps the runtime folder, so the second start reaches the same socket; just the
    // working folder differs.
    ProgramRun::Folders second = folders;
    second.workingFolder = workingFolder;
    ProgramRun run(QUENDRIX_PATH, x, second, std::move(args));
    std::optional<int> status;
    // Each round looks for windows before it polls the exit status without waiting. windowSeen is
    // set here but not cleared, so a caller with several runs clears it before each. If time runs
    // out, the status stays empty.
    const bool ended = WaitFor([&] {
      if (!client->WindowsOf(run.Pid()).empty()) windowSeen = true;
      return (status = run.WaitForExit(0ms)).has_value();
    });
    EXPECT_TRUE(ended) << "the second copy did not end";
    return status;
  }
  // Whether the running copy's service answers a conversation.
  bool Served() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed, so copying at most one byte less than the field keeps the path
    // terminated.
    std::strncpy(address.sun_path, SocketPath().c_str(), sizeof address.sun_path - 1);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      // With MSG_NOSIGNAL a peer that has already closed gives an error instead of a SIGPIPE that
      // would end the test program.
      const std::string connect = ConnectFrame("FENWOLD", "OPEN");
      ::send(fd, connect.data(), connect.size(), MSG_NOSIGNAL);
      pollfd watch{fd, POLLIN, 0};
      char buffer[16];
      // The frame type is the fifth byte, so a reply of four bytes or a failed recv (-1) stops at
      // the length check, before buffer[4] is read. Silence for five seconds counts as no answer.
      answered = ::poll(&watch, 1, 5000) > 0 && ::recv(fd, buffer, sizeof buffer, 0) >= 5 &&
                 buffer[4] == 2;  // ACCEPT
    }
    ::close(fd);
    return answered;
  }

  // Declared before the client, so it is destroyed after it: the connection closes while the
  // server still runs.
  PrivateXServer x;
  std::unique_ptr<XClient> client;
  ProgramRun::Folders folders;
  std::string maps;
  bool windowSeen = false;
};

struct HandOffCase {
  const char* name;
  // A leading "@" stands for the maps folder: "@/site.vtl" is passed as maps + "/site.vtl". Other
  // arguments are passed as written.
  std::vector<std::string> args;
  const char* workingFolder;  // under the maps folder; null: the test's own
  const char* opened;         // the path the running copy is asked to open, under maps
};

TEST_F(SecondStart, HandsItsMapToTheRunningCopyAndEndsWithoutAWindow) {
  // In "split at blanks" the program gets two arguments, "my" and "split.vtl", and starts in the
  // maps folder; it has to join them with a blank to reach "/my split.vtl".
  const HandOffCase cases[] = {
      {"absolute", {"@/site.vtl"}, nullptr, "/site.vtl"},
      {"relative", {"sub/site.vtl"}, "", "/sub/site.vtl"},
      {"blanks", {"@/my map.vtl"}, nullptr, "/my map.vtl"},
      {"split at blanks", {"my", "split.vtl"}, "", "/my split.vtl"},
      {"quotes", {"@/q\"uote\".vtl"}, nullptr, "/q\"uote\".vtl"},
  };
  std::unique_ptr<ProgramRun> first = StartFirstCopy();
  ASSERT_TRUE(first->Started());
  for (const HandOffCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    for (std::string arg : c.args) {
      if (arg.rfind("@", 0) == 0) arg = maps + arg.substr(1);
      args.push_back(arg);
    }
    // The map is named after the case, so each case waits for a title of its own
    // ("split-at-blanks.example") and cannot pass on the title the case before it left.
    WriteMapFile(maps + c.opened, c.name);
    windowSeen = false;
    // Null and "" differ here: null names no folder, while "" gives the maps folder itself.
    EXPECT_EQ(HandOff(args, c.workingFolder ? maps + c.workingFolder : std::string()), 0);
    EXPECT_FALSE(windowSeen) << "the second copy showed a window";
    EXPECT_TRUE(WaitFor([&] { return FirstCopyShows(*client, first->Pid(), c.name); }))
        << "the running copy did not open " << c.opened;
  }
  SaveScreenshot(x.Display(), MainWindow(first->Pid())->id, "first-copy");
  EXPECT_TRUE(first->WaitForExit(0ms) == std::nullopt) << "the first copy is still running";
}

TEST_F(SecondStart, WithoutACommandLineIsASecondFullCopyThatLeavesTheFirstServed) {
  std::unique_ptr<ProgramRun> first = StartFirstCopy();
  {
    ProgramRun second(QUENDRIX_PATH, x, folders);
    ASSERT_TRUE(WaitFor([&] { return MainWindow(second.Pid()).has_value(); }));
    SaveScreenshot(x.Display(), MainWindow(second.Pid())->id, "second-copy");
    client->Close(MainWindow(second.Pid())->id);
    EXPECT_EQ(second.WaitForExit(), 0);
  }
  // The file alone could be a leftover, so Served() also checks that a live listener answers
  // behind it.
  EXPECT_TRUE(fs::exists(SocketPath())) << "the second copy took the first one's socket";
  EXPECT_TRUE(Served());
  client->Close(MainWindow(first->Pid())->id);
  EXPECT_EQ(first->WaitForExit(), 0);
  EXPECT_FALSE(fs::exists(SocketPath())) << "removed by its own copy at exit";
}

TEST_F(SecondStart, WithNoFirstCopyOpensTheMapItself) {
  WriteMapFile(maps + "/alone.vtl", "alone");
  ProgramRun run(QUENDRIX_PATH, x, folders, {maps + "/alone.vtl"});
  ASSERT_TRUE(WaitFor([&] { return MainWindow(run.Pid()).has_value(); }));
  EXPECT_TRUE(WaitFor([&] { return FirstCopyShows(*client, run.Pid(), "alone"); }));
  // Served() is false while nothing can be connected to, so it can be polled until the service is
  // up.
  EXPECT_TRUE(WaitFor([&] { return Served(); })) << "it serves as the first copy";
  client->Close(MainWindow(run.Pid())->id);
  EXPECT_EQ(run.WaitForExit(), 0);
}

TEST_F(SecondStart, AFirstCopyThatNeverAnswersIsLeftAloneAfterThreeSeconds) {
  // Something listens on the service and accepts, but never answers.
  fs::create_directories(folders.runtime + "/orvale");
  // Sets the mode to exactly owner read, write and search, whatever the umask left.
  fs::permissions(folders.runtime + "/orvale", fs::perms::owner_all, fs::perm_options::replace);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, SocketPath().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Nothing here calls accept: the kernel completes connections into the backlog, so the program's
  // connect succeeds and its wait for a reply is what runs out.
  ASSERT_EQ(::listen(listener, 8), 0);
  WriteMapFile(maps + "/late.vtl", "late");

  // Taken before the launch, so start-up time counts too and a slow machine cannot fail the check.
  // The bound of 2900 ms leaves 100 ms of slack below three seconds.
  const auto start = std::chrono::steady_clock::now();
  ProgramRun run(QUENDRIX_PATH, x, folders, {maps + "/late.vtl"});
  ASSERT_TRUE(WaitFor([&] { return MainWindow(run.Pid()).has_value(); }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 2900ms) << "it waited for the answer";
  EXPECT_TRUE(WaitFor([&] { return FirstCopyShows(*client, run.Pid(), "late"); }))
      << "it opened the map itself";
  client->Close(MainWindow(run.Pid())->id);
  EXPECT_EQ(run.WaitForExit(), 0);
  EXPECT_TRUE(fs::exists(SocketPath())) << "the live socket was not taken";
  ::close(listener);
}

TEST_F(SecondStart, RestoresAnIconizedFirstWindow) {
  // Started before the first copy, because iconizing is a request that a window manager has to
  // carry out.
  WindowManager manager(x.Display());
  ASSERT_TRUE(manager.Running()) << "twm did not start";
  std::unique_ptr<ProgramRun> first = StartFirstCopy();
  std::vector<unsigned long> windows;
  ASSERT_TRUE(WaitFor([&] { return !(windows = ClientWindowsOf(x.Display(), first->Pid())).empty(); }));
  // The id is kept now, since ClientWindowsOf passes over top-level windows that are not viewable
  // and may not list this one once it is iconized.
  const unsigned long main = windows.front();
  IconizeWindow(x.Display(), main);
  // Without waiting for the iconic state, the later check for state 1 could be met by the window's
  // state before it was iconized.
  ASSERT_TRUE(WaitFor([&] { return WindowState(x.Display(), main) == 3; })) << "not iconized";

  WriteMapFile(maps + "/restored.vtl", "restored");
  ProgramRun::Folders second = folders;
  ProgramRun run(QUENDRIX_PATH, x, second, {maps + "/restored.vtl"});
  bool seen = false;
  ASSERT_TRUE(WaitFor([&] {
    // Once true it stays true. ClientWindowsOf is used here because twm may have put a window of
    // the second copy inside a frame.
    seen = seen || !ClientWindowsOf(x.Display(), run.Pid()).empty();
    return run.WaitForExit(0ms).has_value();
  }));
  EXPECT_EQ(run.WaitForExit(0ms), 0);
  EXPECT_FALSE(seen) << "the second copy showed a window";
  EXPECT_TRUE(WaitFor([&] { return WindowState(x.Display(), main) == 1; })) << "not restored";
  SaveScreenshot(x.Display(), main, "restored");
}

}  // namespace
