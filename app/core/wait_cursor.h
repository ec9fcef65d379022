#pragma once
// The wait-cursor watchdog: a thread of its own that puts the hourglass on
// the program's window under the pointer when the user-interface thread has
// not taken its 200 ms pulse for 400 ms (it is blocked in some long piece of
// work that does not pump), and takes it off again when the thread recovers.
// It changes nothing while the left or right button is held, and never
// touches a window of another program.
//
// The pulse is a 200 ms wxTimer on the user-interface thread
// (CWatchdogPulse, made by the application); each pulse notes the time,
// publishes the program's top-level X windows and wakes the thread. The
// same timer keeps idle events coming, so that idle tasks run without
// input.
//
// Shared state: `running` and `lastTick` are atomic; `currentCursor` (the
// cursor the program last showed or the watchdog last set) is under `lock`.
// Shutdown clears `running`, wakes the thread and joins it (without a time
// limit: each pass of the thread is short), then frees what it holds.
//
// X11 only: without an X11 display the watchdog is inert.
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/idle_tasks.h"

class CX11Pointer;
class CBusyCursorWatchdog;

// Notes the cursor in force whenever a window of the program is about to
// set its cursor. It never consumes the event: wx's busy cursor already
// wins over the windows' own cursors while a busy state is active, and a
// consumed event would make wx replace the window's own cursor.
class CWaitCursorHook final : public CMessageHook {
 public:
  explicit CWaitCursorHook(CBusyCursorWatchdog& watchdog);
  bool Handle(wxEvent& event) override;

 private:
  CBusyCursorWatchdog& watchdog_;
};

class CBusyCursorWatchdog {
 public:
  enum class Cursor { kArrow, kHourglass };
  using Clock = std::chrono::steady_clock;

  // Starts the thread (a second watchdog while one is active stays inert).
  CBusyCursorWatchdog();
  ~CBusyCursorWatchdog();
  CBusyCursorWatchdog(const CBusyCursorWatchdog&) = delete;
  CBusyCursorWatchdog& operator=(const CBusyCursorWatchdog&) = delete;

  static CBusyCursorWatchdog* Active();
  // True for a second watchdog, and without an X11 display.
  bool IsInert() const { return inert_; }

  // On the user-interface thread, every 200 ms: notes the time, publishes
  // the program's X windows and wakes the thread.
  void Pulse(std::vector<uint32_t> programWindows);
  // Notes the cursor that the program shows now (user-interface thread).
  void NoteCursor(Cursor cursor);
  Cursor CurrentCursor();

  void Shutdown();

  // The program's windows as last published.
  std::vector<uint32_t> ProgramWindows();
  // Passes of the thread that found the user-interface thread stalled (for
  // the program's tests).
  uint64_t StalledPasses() const { return stalledPasses_; }

 private:
  void Run();
  bool WaitForPulse(std::chrono::milliseconds limit);

  std::atomic<bool> running_{false};
  std::atomic<int64_t> lastTick_{0};  // steady clock, milliseconds
  std::atomic<uint64_t> stalledPasses_{0};
  std::mutex lock_;
  Cursor currentCursor_ = Cursor::kArrow;
  std::vector<uint32_t> programWindows_;   // under lock_
  std::vector<uint32_t> hourglassWindows_;  // the thread's own

  std::mutex pulseMutex_;
  std::condition_variable pulseSignal_;
  bool pulsed_ = false;  // an automatic-reset event

  std::unique_ptr<CX11Pointer> pointer_;
  std::unique_ptr<CWaitCursorHook> setCursorHook_;
  std::thread thread_;
  bool inert_ = true;
};

// The 200 ms pulse of the watchdog (and of idle time).
class CWatchdogPulse final : public wxTimer {
 public:
  explicit CWatchdogPulse(CBusyCursorWatchdog& watchdog);
  void Notify() override;

 private:
  CBusyCursorWatchdog& watchdog_;
};
