// A fetch of one map object while the program runs: the status prompt, the
// hourglass and the shield while it waits, and the user's two ways of
// ending the wait (Escape, or asking a window to close), each before the
// server answers; then "Ready" again without input.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <atomic>
#include <string>

#include "core/busy_state.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "http_test_server.h"
#include "map_builder.h"

namespace {

using namespace gui;

// A small window of the program with one button that counts its clicks.
struct ButtonWindow {
  // Built, shown and destroyed through OnUi, because windows may be touched on the user-interface
  // thread alone. The click handler keeps a pointer to this object, so the object must stay where
  // it is while the frame exists.
  wxFrame* frame = nullptr;
  wxButton* button = nullptr;
  // Counted on the user-interface thread and read by the test's thread.
  std::atomic<int> clicks{0};

  ButtonWindow() {
    OnUi([this] {
      frame = new wxFrame(TheMainFrame(), wxID_ANY, "Buttons", wxPoint(40, 40), wxSize(200, 100));
      button = new wxButton(frame, wxID_ANY, "Count");
      button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++clicks; });
      frame->Show();
      return 0;
    });
  }
  ~ButtonWindow() {
    OnUi([this] {
      frame->Destroy();
      return 0;
    });
  }
};

TEST(BusyFetch, TheWaitIsShieldedAndEndsAtTheUsersWord) {
  HttpTestServer server;
  ASSERT_TRUE(server.Running());
  TestRoute slow;
  slow.body = "<html>late</html>";
  // The server answers after ten seconds. The checks made during the wait, with one full second
  // for the click that must not arrive, have to fit in before that.
  slow.delayMs = 10000;
  MapBuilder builder(server.Url("/index.html").c_str());

  ButtonWindow window;
  ASSERT_TRUE(UiWaitFor([&] { return window.frame->IsShownOnScreen(); }));
  // Proves that a click reaches the button while nothing is shielded; without it a count that
  // stays at 1 would say nothing about the shield.
  Click(window.button);
  ASSERT_TRUE(WaitFor([&] { return window.clicks == 1; })) << "the button does not work at all";
  const CursorPicture arrow = ArrowCursor();
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  const unsigned long frameWindow = XWindowOf(frame);

  struct Case {
    const char* name;
    std::function<void()> cancel;
  } cases[] = {
      {"escape", [] { PressKey(WXK_ESCAPE); }},
      {"close", [&] { X().Close(frameWindow); }},
  };
  int requests = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("/slow-") + c.name + ".html";
    server.Route(path, slow);
    PAGE* page = OnUi([&] { return builder.Page(server.Url(path).c_str(), nullptr); });
    std::atomic<bool> done{false};
    // Starts as true, so the false expected below can only come from Fetch.
    std::atomic<bool> fetched{true};
    // Fetch doesn't return until the wait is over, so it is posted and the test acts as the user
    // meanwhile.
    Post([&] {
      fetched = page->Fetch(*builder.site, false, true);
      done = true;
    });
    const wxString lookingUp = "Looking up " + server.Url(path) + "...";
    ASSERT_TRUE(WaitFor([&] { return StatusText() == lookingUp; }))
        << StatusText() << (done ? " (the fetch ended: status " : " (status ")
        << OnUi([&] { return page->ObjectURL->status; }) << ")";
    EXPECT_TRUE(OnUi([] { return CBusyState::Active() && CBusyState::Active()->HasShield(); }));
    Screenshot(frame, std::string("waiting-") + c.name);

    // The cursor's picture depends on the window under the pointer, so the pointer is put over the
    // frame first.
    MovePointerTo(CentreOf(frame));
    EXPECT_TRUE(WaitFor([&] { return !X().Cursor().SameLook(arrow); })) << "no hourglass";

    Click(window.button);
    // Gives a click that got through a second to be counted. Running out of time is the good
    // outcome here, so the result is not used.
    WaitFor([&] { return window.clicks > 1; }, std::chrono::milliseconds(1000));
    EXPECT_EQ(window.clicks, 1) << "a click went through the shield";
    EXPECT_FALSE(done) << "the fetch ended early";

    c.cancel();
    ASSERT_TRUE(WaitFor([&] { return done.load(); }, std::chrono::seconds(8)))
        << "the fetch was not cancelled";
    EXPECT_FALSE(fetched);
    // Cancelled, not answered: the object counts as found, with no status.
    EXPECT_EQ(OnUi([&] { return int(page->bInstance); }), 1);
    EXPECT_EQ(OnUi([&] { return page->ObjectURL->status; }), 111u);
    EXPECT_EQ(StatusText(), lookingUp + " CANCELED!");
    EXPECT_TRUE(OnUi([] { return TheMainFrame() != nullptr && TheMainFrame()->IsShown(); }))
        << "the close was not refused";

    // One request in the first case and two after the second: a cancelled fetch is not tried
    // again.
    ASSERT_EQ(server.Requests().size(), size_t(++requests));
    EXPECT_EQ(server.Requests().back().target, path);
    EXPECT_TRUE(WaitFor([&] { return StatusText() == "Ready"; })) << StatusText();
    EXPECT_TRUE(WaitFor([&] { return X().Cursor().SameLook(arrow); })) << "the hourglass stayed";
    Screenshot(frame, std::string("ready-") + c.name);
  }
  // The count goes from 1 to exactly 2, so the two clicks made during the waits were dropped and
  // not delivered late.
  Click(window.button);
  EXPECT_TRUE(WaitFor([&] { return window.clicks == 2; })) << "the shield stayed";
}

}  // namespace
