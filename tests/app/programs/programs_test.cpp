// The three built programs, started as their user starts them: their
// windows and titles, edition 1's splash, a clean end at the close, and
// a settings file left as it was when nothing changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "program_run.h"
#include "screenshots.h"
#include "wait_for.h"
#include "x_client.h"
#include "x_server.h"

namespace fs = std::filesystem;

namespace {

// Runs each built program against an X server of the test's own and judges it from outside, by its
// windows, exit status and settings file. A table of editions supplies the program path, the
// expected title, the settings folder and whether a splash is due, and each test runs once per
// row. The fixture brings up the server and a client, a run starts the program on that server, and
// the client finds its windows by process id. Files are checked only after the program has exited,
// since it may write them on the way out.
struct Edition {
  const char* program;
  const char* title;
  const char* settingsFolder;
  bool splash;
};
const Edition kEditions[] = {
    {QUENDRIX_PATH, "Ambrelle", "Ambrelle", false},
    {TESSARY_PRO_PATH, "Tessary Pro", "Tessary Pro", true},
    {TESSARY_PATH, "Tessary", "Tessary", false},
};

// Exact size plus an empty title: a titled main window can never match, whatever its size.
bool IsSplash(const XWindowInfo& window) {
  return window.width == 390 && window.height == 259 && window.title.empty();
}

class Programs : public ::testing::TestWithParam<Edition> {
 protected:
  // A fatal failure here keeps the test body from running, so the bodies use the client unchecked.
  void SetUp() override {
    ASSERT_TRUE(x.Running());
    client = std::make_unique<XClient>(x.Display());
    ASSERT_TRUE(client->IsOpen());
  }
  // The whole title must match, so "Tessary" does not accept a "Tessary Pro" window. Empty until
  // the window appears, hence the polling in the tests.
  std::optional<XWindowInfo> MainWindow(const ProgramRun& run) {
    for (const XWindowInfo& w : client->WindowsOf(run.Pid()))
      if (w.title == GetParam().title) return w;
    return std::nullopt;
  }

  // Declared before the client so that it is destroyed after it: the client's display outlives its
  // connection.
  PrivateXServer x;
  std::unique_ptr<XClient> client;
};

TEST_P(Programs, StartShowTheirWindowsAndEndAtTheClose) {
  const Edition& edition = GetParam();
  ProgramRun run(edition.program, x);
  ASSERT_TRUE(run.Started());

  // Kept across polls, because the splash may be gone by the time the main window is up.
  bool splashSeen = false;
  std::optional<XWindowInfo> splash;
  ASSERT_TRUE(WaitFor([&] {
    for (const XWindowInfo& w : client->WindowsOf(run.Pid())) {
      if (IsSplash(w)) {
        splashSeen = true;
        splash = w;
      }
    }
    return MainWindow(run).has_value() && (!edition.splash || splashSeen);
  })) << "the windows did not come";
  const XWindowInfo main = *MainWindow(run);
  EXPECT_GE(main.width, 300);
  EXPECT_GE(main.height, 200);

  if (edition.splash) {
    ASSERT_TRUE(splash);
    SaveScreenshot(x.Display(), splash->id, "splash");
    // Centred on the 1280 x 1024 screen.
    EXPECT_EQ(splash->x, (1280 - 390) / 2);
    // Whole-number division: 765 / 2 gives 382, and 890 / 2 gives 445 for x.
    EXPECT_EQ(splash->y, (1024 - 259) / 2);
    // It goes by itself, without input.
    EXPECT_TRUE(WaitFor([&] {
      for (const XWindowInfo& w : client->WindowsOf(run.Pid()))
        if (IsSplash(w)) return false;
      return true;
    })) << "the splash stayed";
  } else {
    EXPECT_FALSE(splashSeen);
  }
  // Only the main window is left.
  ASSERT_EQ(client->WindowsOf(run.Pid()).size(), 1u);
  SaveScreenshot(x.Display(), main.id, "main");

  client->Close(main.id);
  EXPECT_EQ(run.WaitForExit(), 0);
  // The first run stored where its window was.
  const std::string settings =
      run.Scratch().config + "/orvale/" + edition.settingsFolder + "/1.0.ini";
  std::ifstream in(settings);
  std::stringstream text;
  text << in.rdbuf();
  // A file that could not be opened leaves the text empty and fails here too.
  EXPECT_NE(text.str().find("Application="), std::string::npos) << text.str();
}

TEST_P(Programs, LeaveTheSettingsFileAsItWasWhenNothingChanged) {
  const Edition& edition = GetParam();
  ProgramRun::Folders folders = ProgramRun::MakeFolders();
  const std::string settings = folders.config + "/orvale/" + edition.settingsFolder + "/1.0.ini";
  fs::create_directories(fs::path(settings).parent_path());
  {
    // The block closes the stream, so the contents are on file before the time and inode are
    // taken.
    std::ofstream out(settings);
    out << "[Window Locations]\nApplication=100,80,900,680\n[Explore]\nPageLimit=77\n";
  }
  const auto stamp = fs::last_write_time(settings);
  struct stat before {};
  ASSERT_EQ(::stat(settings.c_str(), &before), 0);

  ProgramRun run(edition.program, x, folders);
  std::optional<XWindowInfo> main;
  ASSERT_TRUE(WaitFor([&] { return (main = MainWindow(run)).has_value(); }));
  // Placed where the file says.
  EXPECT_EQ(main->x, 100);
  EXPECT_EQ(main->y, 80);
  // The file holds edges, not a size: 900 - 100 = 800 wide and 680 - 80 = 600 high.
  EXPECT_EQ(main->width, 800);
  EXPECT_EQ(main->height, 600);
  SaveScreenshot(x.Display(), main->id, "restored");
  client->Close(main->id);
  EXPECT_EQ(run.WaitForExit(), 0);

  struct stat after {};
  ASSERT_EQ(::stat(settings.c_str(), &after), 0);
  // A new file renamed over the old one changes the inode; a rewrite in place shows in the
  // modification time.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
  EXPECT_EQ(fs::last_write_time(settings), stamp);
}

INSTANTIATE_TEST_SUITE_P(Editions, Programs, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition>& param) {
                           std::string name = param.param.title;
                           // GoogleTest allows no spaces in parameter names: "Tessary Pro" becomes
                           // "TessaryPro", still distinct from "Tessary".
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

}  // namespace
