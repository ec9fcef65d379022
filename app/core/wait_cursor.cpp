/*
 * Detects a blocked user-interface thread by the absence of its timer pulses. Pulse stores the
 * time and the window list and signals; Run, on its own thread, waits up to 400 ms for that
 * signal, then either puts up the hourglass or restores the windows it changed. The cursor hook
 * keeps currentCursor_ in step with what the program shows, so that a stalled pass replaces only
 * an arrow.
 */
#include "core/wait_cursor.h"

#include <wx/utils.h>

#include <algorithm>

#include "core/busy_state.h"
#include "platform/x11_pointer.h"

namespace {

constexpr std::chrono::milliseconds kStall(400);
constexpr int kPulseMs = 200;

// Holds the one watchdog that has a thread; the constructor claims it and Shutdown gives it back.
std::atomic<CBusyCursorWatchdog*> activeWatchdog{nullptr};

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CWaitCursorHook::CWaitCursorHook(CBusyCursorWatchdog& watchdog)
    : CMessageHook(wxEVT_SET_CURSOR), watchdog_(watchdog) {}

bool CWaitCursorHook::Handle(wxEvent&) {
  watchdog_.NoteCursor(CBusyState::Active() && wxIsBusy() ? CBusyCursorWatchdog::Cursor::kHourglass
                                                         : CBusyCursorWatchdog::Cursor::kArrow);
  return false;
}

CBusyCursorWatchdog::CBusyCursorWatchdog() {
  running_ = true;
  setCursorHook_ = std::make_unique<CWaitCursorHook>(*this);
  CBusyCursorWatchdog* expected = nullptr;
  // The loser of this exchange keeps inert_ true, so its Shutdown touches neither the slot nor a
  // thread.
  if (!activeWatchdog.compare_exchange_strong(expected, this)) return;
  pointer_ = std::make_unique<CX11Pointer>();
  if (!pointer_->IsOpen()) {
    pointer_.reset();
    activeWatchdog.store(nullptr);
    return;
  }
  inert_ = false;
  lastTick_ = NowMs();
  thread_ = std::thread(&CBusyCursorWatchdog::Run, this);
}

CBusyCursorWatchdog::~CBusyCursorWatchdog() { Shutdown(); }

CBusyCursorWatchdog* CBusyCursorWatchdog::Active() { return activeWatchdog.load(); }

void CBusyCursorWatchdog::Shutdown() {
  running_ = false;
  if (!inert_) {
    {
      // Set under the mutex, so the thread cannot miss the signal between testing pulsed_ and
      // going to sleep.
      std::lock_guard<std::mutex> guard(pulseMutex_);
      pulsed_ = true;
    }
    pulseSignal_.notify_all();
    if (thread_.joinable()) thread_.join();
    // Freed only after the join, because Run still restores cursors through pointer_ on its way
    // out.
    pointer_.reset();
    CBusyCursorWatchdog* self = this;
    activeWatchdog.compare_exchange_strong(self, nullptr);
    inert_ = true;
  }
  setCursorHook_.reset();
}

void CBusyCursorWatchdog::Pulse(std::vector<uint32_t> programWindows) {
  lastTick_ = NowMs();
  {
    std::lock_guard<std::mutex> guard(lock_);
    programWindows_ = std::move(programWindows);
  }
  {
    std::lock_guard<std::mutex> guard(pulseMutex_);
    pulsed_ = true;
  }
  pulseSignal_.notify_one();
}

void CBusyCursorWatchdog::NoteCursor(Cursor cursor) {
  std::lock_guard<std::mutex> guard(lock_);
  currentCursor_ = cursor;
}

std::vector<uint32_t> CBusyCursorWatchdog::ProgramWindows() {
  std::lock_guard<std::mutex> guard(lock_);
  return programWindows_;
}

CBusyCursorWatchdog::Cursor CBusyCursorWatchdog::CurrentCursor() {
  std::lock_guard<std::mutex> guard(lock_);
  return currentCursor_;
}

bool CBusyCursorWatchdog::WaitForPulse(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> guard(pulseMutex_);
  // The predicate ignores spurious wake-ups and returns at once for a pulse that came before the
  // wait.
  const bool pulsed = pulseSignal_.wait_for(guard, limit, [this] { return pulsed_; });
  pulsed_ = false;
  return pulsed;
}

void CBusyCursorWatchdog::Run() {
  while (running_) {
    // A pass starting at 1000 without a pulse ends at 1400 or later, and 400 >= 400 is a stall. A
    // pulse at 1150 moves lastTick_ to 1150 and wakes the thread, so the difference stays near 0.
    lastTick_ = NowMs();
    WaitForPulse(kStall);
    if (!running_) break;
    const bool stalled = NowMs() - lastTick_ >= kStall.count();
    std::vector<uint32_t> ours;
    {
      std::lock_guard<std::mutex> guard(lock_);
      ours = programWindows_;
    }
    const CX11Pointer::Under under = pointer_->Query(ours);
    if (stalled) ++stalledPasses_;
    // The window list is kept, so a restore put off by a held button is done on a later pass.
    if (under.buttonHeld) continue;
    // The cursor is noted before it changes on the screen: whoever has seen
    // the new cursor reads it from CurrentCursor too. (No lock is held over
    // the X round trip: the user-interface thread takes the same lock.)
    if (stalled) {
      // Only over a window of the program, and only when it shows the arrow.
      if (!under.window) continue;
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (currentCursor_ != Cursor::kArrow) continue;
        currentCursor_ = Cursor::kHourglass;
      }
      pointer_->ShowHourglass(under.window);
      if (std::find(hourglassWindows_.begin(), hourglassWindows_.end(), under.window) ==
          hourglassWindows_.end())
        hourglassWindows_.push_back(under.window);
    } else if (!hourglassWindows_.empty()) {
      NoteCursor(Cursor::kArrow);
      for (uint32_t window : hourglassWindows_) pointer_->Restore(window);
      hourglassWindows_.clear();
    }
  }
  for (uint32_t window : hourglassWindows_) pointer_->Restore(window);
  hourglassWindows_.clear();
}

CWatchdogPulse::CWatchdogPulse(CBusyCursorWatchdog& watchdog) : watchdog_(watchdog) {
  Start(kPulseMs);
}

// Timer events need a running event loop, so a blocked thread stops pulsing by itself.
void CWatchdogPulse::Notify() { watchdog_.Pulse(ProgramXWindows()); }
