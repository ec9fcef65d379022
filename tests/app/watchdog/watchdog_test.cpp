// The wait-cursor watchdog against a real X server, without the toolkit:
// the test plays the user-interface thread (it sends the pulses, or stops
// sending them as a blocked thread would) and looks at the cursor as the
// user sees it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "core/idle_tasks.h"
#include "core/wait_cursor.h"
#include "wait_for.h"
#include "x_client.h"
#include "x_server.h"

namespace {

class Watchdog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.Running());
    ::setenv("DISPLAY", x.Display().c_str(), 1);
    client = std::make_unique<XClient>(x.Display());
    ours = static_cast<uint32_t>(client->MakeForeignWindow(100, 100, 300, 200));
    foreign = static_cast<uint32_t>(client->MakeForeignWindow(600, 100, 300, 200));
    ASSERT_NE(ours, 0u);
    client->MovePointer(250, 200);
    arrow = client->Cursor();
  }
  void TearDown() override {
    StopPulses();
    DeleteHookLists();
  }

  // The user-interface thread taking its timer (or not). The pulses come
  // more often than the program's 200 ms, so that a loaded machine that
  // wakes this thread late still never leaves 400 ms without one.
  void StartPulses(CBusyCursorWatchdog& watchdog) {
    watchdog.Pulse({ours});
    pulsing = true;
    pulses = std::thread([this, &watchdog] {
      while (pulsing) {
        watchdog.Pulse({ours});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
  }
  void StopPulses() {
    pulsing = false;
    if (pulses.joinable()) pulses.join();
  }
  bool ShowsArrow() { return client->Cursor().SameLook(arrow); }
  // Waits until the watchdog has seen the stall `passes` more times.
  bool StalledFor(CBusyCursorWatchdog& watchdog, uint64_t passes) {
    const uint64_t start = watchdog.StalledPasses();
    return WaitFor([&] { return watchdog.StalledPasses() >= start + passes; });
  }

  PrivateXServer x;
  std::unique_ptr<XClient> client;
  uint32_t ours = 0, foreign = 0;
  CursorPicture arrow;
  std::atomic<bool> pulsing{false};
  std::thread pulses;
};

TEST_F(Watchdog, AStallGivesTheHourglassThenTheArrow) {
  CBusyCursorWatchdog watchdog;
  ASSERT_FALSE(watchdog.IsInert());
  StartPulses(watchdog);
  StopPulses();  // blocked
  ASSERT_TRUE(WaitFor([&] { return !ShowsArrow(); })) << "no hourglass while stalled";
  EXPECT_EQ(watchdog.CurrentCursor(), CBusyCursorWatchdog::Cursor::kHourglass);
  const CursorPicture hourglass = client->Cursor();
  EXPECT_GT(hourglass.width, 0);
  StartPulses(watchdog);  // recovered
  EXPECT_TRUE(WaitFor([&] { return ShowsArrow(); })) << "the hourglass stayed";
  EXPECT_EQ(watchdog.CurrentCursor(), CBusyCursorWatchdog::Cursor::kArrow);
  StopPulses();
}

TEST_F(Watchdog, NothingChangesWithAButtonHeldOrOverAnotherProgram) {
  CBusyCursorWatchdog watchdog;
  StartPulses(watchdog);
  StopPulses();
  client->LeftButton(true);
  ASSERT_TRUE(StalledFor(watchdog, 3));
  EXPECT_TRUE(ShowsArrow()) << "changed while the button was held";
  client->LeftButton(false);

  client->MovePointer(750, 200);  // the other program's window
  const CursorPicture theirs = client->Cursor();
  ASSERT_TRUE(StalledFor(watchdog, 3));
  EXPECT_TRUE(client->Cursor().SameLook(theirs)) << "another program's window changed";
  EXPECT_EQ(watchdog.CurrentCursor(), CBusyCursorWatchdog::Cursor::kArrow);
}

TEST_F(Watchdog, ShutdownWhileStalledPutsTheArrowBack) {
  {
    CBusyCursorWatchdog watchdog;
    StartPulses(watchdog);
    StopPulses();
    ASSERT_TRUE(WaitFor([&] { return !ShowsArrow(); }));
    CBusyCursorWatchdog second;  // one at a time
    EXPECT_TRUE(second.IsInert());
    EXPECT_EQ(CBusyCursorWatchdog::Active(), &watchdog);
    watchdog.Shutdown();
    EXPECT_EQ(CBusyCursorWatchdog::Active(), nullptr);
  }
  EXPECT_TRUE(WaitFor([&] { return ShowsArrow(); }));
}

}  // namespace
