// The options that the options sheet sets reach the settings file when the
// real program ends: the sheet opened from the menu by keyboard, the
// synchronize box cleared, a browser typed, OK.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "program_run.h"
#include "screenshots.h"
#include "wait_for.h"
#include "x_client.h"
#include "x_server.h"

namespace {

TEST(OptionsFile, TheBrowserAndSynchronizingAreStoredAtExit) {
  PrivateXServer x;
  ASSERT_TRUE(x.Running());
  XClient client(x.Display());
  ProgramRun run(QUENDRIX_PATH, x);
  const auto windowTitled = [&](const std::string& title) -> std::optional<XWindowInfo> {
    for (const XWindowInfo& w : client.WindowsOf(run.Pid()))
      if (w.title == title) return w;
    return std::nullopt;
  };
  std::optional<XWindowInfo> main;
  ASSERT_TRUE(WaitFor([&] { return (main = windowTitled("Ambrelle")).has_value(); }));
  // Without a window manager the keyboard goes to the window under the pointer.
  client.MovePointer(main->x + main->width / 2, main->y + main->height / 2);
  std::optional<XWindowInfo> sheet;
  ASSERT_TRUE(WaitFor([&] {
    // View / Program Options..., the last item of the second menu.
    client.TapKey("F10");
    client.TapKey("Right");
    client.TapKey("Up");
    client.TapKey("Return");
    return WaitFor([&] { return (sheet = windowTitled("Browser Configuration")).has_value(); },
                   std::chrono::milliseconds(1500));
  })) << "the sheet did not open";
  client.MovePointer(sheet->x + sheet->width / 2, sheet->y + 10);
  SaveScreenshot(x.Display(), sheet->id, "sheet");
  client.TapKey("space");  // the synchronize box has the focus first
  client.TapKey("Tab");
  for (const char* key : {"slash", "o", "p", "t", "slash", "w", "e", "b"}) client.TapKey(key);
  client.TapKey("Return");  // OK
  ASSERT_TRUE(WaitFor([&] { return !windowTitled("Browser Configuration"); }));
  client.Close(main->id);
  ASSERT_EQ(run.WaitForExit(), 0);

  std::ifstream in(run.Scratch().config + "/orvale/Ambrelle/1.0.ini");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("DefaultBrowser=/opt/web\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("SynchronizeBrowser=0\n"), std::string::npos) << text.str();
}

}  // namespace
