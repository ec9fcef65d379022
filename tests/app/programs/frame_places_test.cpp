// What the built programs keep between runs and how their main window
// answers the user: the window's rectangle (moved and sized, kept in screen
// coordinates, restored, kept unchanged while maximised, stored texts that
// are no place skipped), the toolbar's place (floated or docked left and
// reopened in place; a layout text that does not load gives the default),
// and the File popup of a right click on the empty client area, whose Exit
// ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "program_run.h"
#include "screenshots.h"
#include "wait_for.h"
#include "x_client.h"
#include "x_server.h"

namespace fs = std::filesystem;

namespace {

struct Edition {
  const char* program;
  const char* title;
  const char* settingsFolder;
};
const Edition kEditions[] = {
    {QUENDRIX_PATH, "Ambrelle", "Ambrelle"},
    {TESSARY_PRO_PATH, "Tessary Pro", "Tessary Pro"},
    {TESSARY_PATH, "Tessary", "Tessary"},
};

// Where wx puts an 800 x 600 main window with nothing stored: the centre
// of the 1280 x 1024 screen.
constexpr int kDefaultX = (1280 - 800) / 2, kDefaultY = (1024 - 600) / 2;
// The toolbar's gripper, from the main window's corner: below the menu
// bar, at the bar's left end.
constexpr int kGripperX = 4, kGripperY = 38;

class FramePlaces : public ::testing::TestWithParam<Edition> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.Running());
    client = std::make_unique<XClient>(x.Display());
    ASSERT_TRUE(client->IsOpen());
  }

  std::string SettingsPath(const ProgramRun::Folders& folders) const {
    return folders.config + "/orvale/" + GetParam().settingsFolder + "/1.0.ini";
  }
  void WriteSettings(const ProgramRun::Folders& folders, const std::string& text) const {
    const std::string path = SettingsPath(folders);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
  }
  std::string ReadSettings(const ProgramRun::Folders& folders) const {
    std::ifstream in(SettingsPath(folders));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The value of `key` in the settings file, or none.
  std::optional<std::string> Entry(const ProgramRun::Folders& folders, const std::string& key) {
    std::istringstream lines(ReadSettings(folders));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return std::nullopt;
  }

  std::optional<XWindowInfo> Window(const ProgramRun& run, const std::string& title) {
    for (const XWindowInfo& w : client->WindowsOf(run.Pid()))
      if (w.title == title) return w;
    return std::nullopt;
  }
  // The main window, once it is up and the start is over (edition 1's
  // splash gone).
  XWindowInfo WaitForMain(const ProgramRun& run) {
    std::optional<XWindowInfo> main;
    EXPECT_TRUE(WaitFor([&] {
      main = Window(run, GetParam().title);
      const auto windows = client->WindowsOf(run.Pid());
      const bool splash = std::any_of(windows.begin(), windows.end(), [](const XWindowInfo& w) {
        return w.title.empty() && w.width == 390 && w.height == 259;
      });
      return main && !splash;
    })) << "the main window did not come";
    return main.value_or(XWindowInfo{});
  }
  void CloseAndWait(ProgramRun& run, unsigned long window) {
    client->Close(window);
    EXPECT_EQ(run.WaitForExit(), 0);
  }
  // The main window's picture once it has painted and has stayed the same
  // a while, the pointer resting (a pixel to and fro) over the middle of
  // its client area, away from the toolbar.
  WindowPicture SteadyPicture(const XWindowInfo& window) {
    WindowPicture last = client->Picture(window.id);
    int same = 0, jitter = 0;
    WaitFor([&] {
      client->MovePointer(window.x + 400 + (jitter++ % 2), window.y + 300);
      const WindowPicture now = client->Picture(window.id);
      same = !now.IsOneColour() && now.pixels == last.pixels ? same + 1 : 0;
      last = now;
      return same >= 10;
    });
    return last;
  }

  // Drags the toolbar by its gripper out of the main window `main` until
  // it floats; answers the floating window.
  std::optional<XWindowInfo> FloatToolbar(const ProgramRun& run, const XWindowInfo& main) {
    const int px = main.x + kGripperX;
    int py = main.y + kGripperY;
    client->MovePointer(px, py);
    client->LeftButton(true);
    std::optional<XWindowInfo> floating;
    for (int step = 0; step < 40 && !floating; ++step) {
      py += 5;
      client->MovePointer(px, py);
      WaitFor([&] { return (floating = Window(run, "Standard")).has_value(); },
              std::chrono::milliseconds(100));
    }
    return floating;
  }
  PrivateXServer x;
  std::unique_ptr<XClient> client;
};

TEST_P(FramePlaces, TheWindowComesBackWhereItWasLeft) {
  ProgramRun::Folders folders = ProgramRun::MakeFolders();
  {
    ProgramRun run(GetParam().program, x, folders);
    const XWindowInfo main = WaitForMain(run);
    client->MoveResize(main.id, 150, 120, 700, 500);
    ASSERT_TRUE(WaitFor([&] {
      const auto now = Window(run, GetParam().title);
      return now && now->x == 150 && now->y == 120 && now->width == 700 && now->height == 500;
    })) << "the window did not take its new place";
    SaveScreenshot(x.Display(), main.id, "moved");
    CloseAndWait(run, main.id);
  }
  EXPECT_EQ(Entry(folders, "Application"), "150,120,850,620") << ReadSettings(folders);
  {
    ProgramRun run(GetParam().program, x, folders);
    const XWindowInfo main = WaitForMain(run);
    EXPECT_EQ(main.x, 150);
    EXPECT_EQ(main.y, 120);
    EXPECT_EQ(main.width, 700);
    EXPECT_EQ(main.height, 500);
    SaveScreenshot(x.Display(), main.id, "restored");
    CloseAndWait(run, main.id);
  }
  // Saved again as it was restored: the same numbers.
  EXPECT_EQ(Entry(folders, "Application"), "150,120,850,620");
}

TEST_P(FramePlaces, AWindowMaximisedAtTheEndKeepsTheRectangleStoredBefore) {
  ProgramRun::Folders folders = ProgramRun::MakeFolders();
  WriteSettings(folders, "[Window Locations]\nApplication=100,80,900,680\n");
  ProgramRun run(GetParam().program, x, folders);
  const XWindowInfo main = WaitForMain(run);
  client->MarkMaximised(main.id);
  ASSERT_TRUE(WaitFor([&] {
    const auto now = Window(run, GetParam().title);
    return now && now->width == 1280 && now->height == 1024;
  }));
  SaveScreenshot(x.Display(), main.id, "maximised");
  CloseAndWait(run, main.id);
  EXPECT_EQ(Entry(folders, "Application"), "100,80,900,680") << ReadSettings(folders);
}

TEST_P(FramePlaces, StoredRectanglesThatAreNoPlaceAreSkipped) {
  const char* texts[] = {
      "0,0,0,0",              // never stored
      "-1,-1,-1,-1",          // unreadable
      "300,200,300,700",      // left = right
      "900,700,100,100",      // right of its right edge
      "5000,5000,5600,5500",  // on no display
      "-3000,-3000,-2500,-2600",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ProgramRun::Folders folders = ProgramRun::MakeFolders(text);
    WriteSettings(folders, std::string("[Window Locations]\nApplication=") + text + "\n");
    ProgramRun run(GetParam().program, x, folders);
    const XWindowInfo main = WaitForMain(run);
    EXPECT_EQ(main.x, kDefaultX);
    EXPECT_EQ(main.y, kDefaultY);
    EXPECT_EQ(main.width, 800);
    EXPECT_EQ(main.height, 600);
    client->Close(main.id);
    EXPECT_EQ(run.WaitForExit(), 0);
  }
}

TEST_P(FramePlaces, AFloatingToolbarComesBackWhereItWasLeft) {
  ProgramRun::Folders folders = ProgramRun::MakeFolders();
  XWindowInfo left{};
  {
    ProgramRun run(GetParam().program, x, folders);
    const XWindowInfo main = WaitForMain(run);
    const auto floating = FloatToolbar(run, main);
    ASSERT_TRUE(floating) << "the toolbar did not float";
    client->LeftButton(false);
    ASSERT_TRUE(WaitFor([&] { return Window(run, "Standard").has_value(); }));
    left = *Window(run, "Standard");
    SaveScreenshot(x.Display(), left.id, "floating-toolbar");
    CloseAndWait(run, main.id);
  }
  const auto stored = Entry(folders, "Perspective");
  ASSERT_TRUE(stored) << ReadSettings(folders);
  EXPECT_NE(stored->find("name=Standard;"), std::string::npos);
  {
    ProgramRun run(GetParam().program, x, folders);
    WaitForMain(run);
    std::optional<XWindowInfo> floating;
    ASSERT_TRUE(WaitFor([&] { return (floating = Window(run, "Standard")).has_value(); }))
        << "the toolbar does not float again";
    EXPECT_EQ(floating->x, left.x);
    EXPECT_EQ(floating->y, left.y);
    CloseAndWait(run, Window(run, GetParam().title)->id);
  }
}

TEST_P(FramePlaces, AToolbarDockedLeftComesBackInPlace) {
  ProgramRun::Folders folders = ProgramRun::MakeFolders();
  WindowPicture before;
  {
    ProgramRun run(GetParam().program, x, folders);
    const XWindowInfo main = WaitForMain(run);
    const auto floating = FloatToolbar(run, main);
    ASSERT_TRUE(floating) << "the toolbar did not float";
    // Then to the left, just past the window's left edge, where it docks.
    int px = main.x + kGripperX, py = floating->y + 20;
    bool docked = false;
    for (int step = 0; step < 200 && !docked && px > main.x - 30; ++step) {
      px -= 2;
      client->MovePointer(px, py);
      docked = WaitFor([&] { return !Window(run, "Standard").has_value(); },
                       std::chrono::milliseconds(50));
    }
    client->LeftButton(false);
    ASSERT_TRUE(docked) << "the toolbar did not dock";
    before = SteadyPicture(main);
    SaveScreenshot(x.Display(), main.id, "docked-left");
    CloseAndWait(run, main.id);
  }
  const auto stored = Entry(folders, "Perspective");
  ASSERT_TRUE(stored) << ReadSettings(folders);
  EXPECT_NE(stored->find("dir=4;"), std::string::npos) << *stored;
  {
    ProgramRun run(GetParam().program, x, folders);
    const XWindowInfo main = WaitForMain(run);
    const WindowPicture after = SteadyPicture(main);
    SaveScreenshot(x.Display(), main.id, "docked-left-again");
    EXPECT_TRUE(after.pixels == before.pixels) << "the window looks otherwise after a restart";
    CloseAndWait(run, main.id);
  }
}

TEST_P(FramePlaces, AToolbarLayoutThatDoesNotLoadGivesTheDefaultOne) {
  WindowPicture fresh;
  {
    ProgramRun run(GetParam().program, x, {}, "fresh");
    const XWindowInfo main = WaitForMain(run);
    fresh = SteadyPicture(main);
    CloseAndWait(run, main.id);
    // Nothing moved: no layout is written.
    EXPECT_EQ(Entry(run.Scratch(), "Perspective"), std::nullopt);
  }
  ProgramRun::Folders folders = ProgramRun::MakeFolders("garbage");
  WriteSettings(folders, "[Toolbars]\nPerspective=layout2|name=Standard;state=x;dir=99|\n");
  ProgramRun run(GetParam().program, x, folders);
  const XWindowInfo main = WaitForMain(run);
  const WindowPicture shown = SteadyPicture(main);
  SaveScreenshot(x.Display(), main.id, "default-layout");
  EXPECT_TRUE(shown.pixels == fresh.pixels) << "not the default layout";
  CloseAndWait(run, main.id);
  // The layout in force replaces the text that did not load.
  const auto stored = Entry(folders, "Perspective");
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->find("name=Standard;"), std::string::npos);
  EXPECT_NE(stored->find("dir=1;"), std::string::npos) << *stored;
}

TEST_P(FramePlaces, ARightClickOnTheEmptyClientAreaOffersExit) {
  ProgramRun run(GetParam().program, x);
  const XWindowInfo main = WaitForMain(run);
  client->MovePointer(main.x + 400, main.y + 300);
  client->RightButton(true);
  client->RightButton(false);
  std::optional<XWindowInfo> popup;
  ASSERT_TRUE(WaitFor([&] {
    for (const XWindowInfo& w : client->TopLevels())
      if (w.id != main.id && w.height > 40 && w.x >= main.x + 390 && w.x <= main.x + 410)
        popup = w;
    return popup.has_value();
  })) << "no popup at the pointer";
  SaveScreenshot(x.Display(), popup->id, "file-popup");
  client->TapKey("x");  // E&xit
  EXPECT_EQ(run.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, FramePlaces, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition>& param) {
                           std::string name = param.param.title;
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });

}  // namespace
