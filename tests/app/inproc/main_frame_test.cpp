// The running program's main frame and the services it gives the engine.
#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <thread>

#include "core/fenwold_app.h"
#include "core/settings.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "map_builder.h"
#include "services/engine_services.h"

namespace {

using namespace gui;

TEST(MainFrame, ShowsTheEditionsTitleAndOnePaneThatSaysReady) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(OnUi([&] { return frame->GetTitle(); }), "Ambrelle");
  EXPECT_EQ(OnUi([&] { return frame->GetStatusBar()->GetFieldsCount(); }), 1);
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; }));
  // Looks the frame up among the windows that the X server lists for this process, so the title
  // checked is the one other programs see. If it isn't listed, the empty record fails the checks
  // below.
  const XWindowInfo shown = [&] {
    for (const XWindowInfo& w : X().WindowsOf(::getpid()))
      if (w.id == XWindowOf(frame)) return w;
    return XWindowInfo{};
  }();
  EXPECT_EQ(shown.title, "Ambrelle");
  EXPECT_GT(shown.width, 200);
  EXPECT_FALSE(Screenshot(frame, "main").empty());
}

TEST(MainFrame, TheEngineServicesAreTheProgramsOwn) {
  // The call comes from the test's thread, so the pane may change a little later and is waited
  // for. The next prompt is set on the user-interface thread and is checked at once.
  Services().SetStatusPrompt("Reading /tmp/site/index.html");  // from a thread of its own
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Reading /tmp/site/index.html"; }));
  OnUi([] {
    Services().SetStatusPrompt("");
    return 0;
  });
  EXPECT_EQ(StatusText(), "");
  EXPECT_EQ(Services().GetOptionInt(kOptPageLimit), 500);
  OnUi([] {
    SetOption(kOptLastDomain, kOptText, "www.example.net");
    return 0;
  });
  EXPECT_EQ(Services().GetOptionText(kOptLastDomain), "www.example.net");
  EXPECT_EQ(Services().GetOptionText(kOptCacheDirectory).back(), '/');

  MessageBoxAnswers boxes;
  MapBuilder builder;
  // The folder doesn't exist, so the map file can't be opened. The engine reports this twice:
  // through the result 5, and through one message box with the program's title.
  const int result =
      OnUi([&] { return builder.site->WriteMap("/nonexistent/folder/map.vtl", 0, nullptr, nullptr); });
  EXPECT_EQ(result, 5);
  ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
  EXPECT_EQ(boxes.SeenBoxes()[0].caption, "Ambrelle");
  EXPECT_EQ(boxes.SeenBoxes()[0].message, "Can't Open Map File.");
}

TEST(MainFrame, ItsRectangleIsTheOneThatIsStored) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  OnUi([&] {
    frame->SetSize(120, 90, 700, 500);
    return 0;
  });
  // The window manager may apply a move and resize later than the call, so the rectangle is waited
  // for.
  ASSERT_TRUE(UiWaitFor([&] { return frame->GetRect() == wxRect(120, 90, 700, 500); }));
  Screenshot(frame, "moved");
}

}  // namespace
