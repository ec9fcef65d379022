// The wait-cursor watchdog in the running program: a handler that blocks
// the user-interface thread without pumping gets the hourglass over the
// main frame, and the arrow comes back when it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/wait_cursor.h"
#include "frame/main_frame.h"
#include "gui_app.h"

namespace {

using namespace gui;

TEST(WaitCursor, ABlockedThreadShowsTheHourglassThenTheArrow) {
  CBusyCursorWatchdog* watchdog = OnUi([] { return CBusyCursorWatchdog::Active(); });
  ASSERT_NE(watchdog, nullptr);
  // The watchdog knows the main frame from its pulses.
  const unsigned long frame = XWindowOf(OnUi([] { return TheMainFrame(); }));
  ASSERT_TRUE(WaitFor([&] {
    const std::vector<uint32_t> windows = watchdog->ProgramWindows();
    return std::find(windows.begin(), windows.end(), frame) != windows.end();
  }));
  const CursorPicture arrow = ArrowCursor();
  std::atomic<bool> seen{false}, blocked{false}, done{false};
  Post([&] {
    // At least 800 ms, and on until the test has seen the hourglass.
    blocked = true;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(800) ||
           (!seen && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    done = true;
  });
  ASSERT_TRUE(WaitFor([&] { return blocked.load(); }));
  // Read from this thread while the user-interface thread is blocked.
  EXPECT_TRUE(WaitFor([&] { return !X().Cursor().SameLook(arrow); })) << "no hourglass";
  seen = true;
  ASSERT_TRUE(WaitFor([&] { return done.load(); }));
  EXPECT_TRUE(WaitFor([&] { return X().Cursor().SameLook(arrow); })) << "the hourglass stayed";
}

}  // namespace
