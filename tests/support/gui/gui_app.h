#pragma once
// In-process desktop tests: the real application object and its windows,
// in the real event loop, on a private X server, driven as the user drives
// them.
//
// A test binary that links guitest_app gets its main() from here. Before
// any test it starts the process's own Xvfb, points DISPLAY at it, gives
// the process scratch configuration, cache, data and runtime folders under
// <build>/gui-runs/<binary>/, makes the application object of the edition
// in $ORVALE_TEST_EDITION (default 0) and runs its OnInit (main frame
// shown, engine started, services installed). A failed wx assertion fails
// the running test. The scratch folders go at the end. The user-interface thread
// then runs the event loop, and the tests run on a thread of their own, so
// that a test can act and look while the program is busy (a fetch that
// waits, a blocked handler). At the end the main loop is left and OnExit
// runs, as at a normal end of the program. Listing the tests
// (--gtest_list_tests) starts nothing.
//
// Rules for tests:
//  - Touch windows only on the user-interface thread: OnUi(f) runs f there
//    (at its next event, also inside a busy state's pump) and answers f's
//    result; it fails the test when the thread does not answer in time.
//    Post(f) runs f there without waiting (to start an operation that
//    keeps the thread busy).
//  - Wait on conditions, never on durations: WaitFor (wait_for.h) polls a
//    condition; UiWaitFor polls one that is evaluated on the UI thread.
//  - Input goes through XTest as a user's would: Click, PressKey, Type,
//    MovePointerTo (wxUIActionSimulator; keys and Alt mnemonics reach the
//    focused window without a window manager).
//  - Message boxes: a MessageBoxAnswers object answers every wx message
//    box and records its caption and text. Other modal dialogs of the
//    program run as usual; their event loop runs OnUi calls, so a test
//    drives them like any window.
//  - File and folder dialogs: a PathAnswers object answers the program's
//    one path function (core/path_dialogs.h) with queued paths or cancels.
//  - Cursor: X() gives the test thread's X client (x_client.h); its
//    Cursor() reads the cursor picture even while the UI thread is blocked.
//    ArrowCursor() is the picture over an idle window of the program.
//  - Screenshots: Screenshot(window, name) keeps a PNG of a window in the
//    screenshot folder (screenshots.h); keep one of every window a test
//    checks.
#include <wx/string.h>
#include <wx/thread.h>
#include <wx/window.h>

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/path_dialogs.h"
#include "screenshots.h"
#include "wait_for.h"
#include "x_client.h"

class CFenwoldApp;
class PrivateXServer;

namespace gui {

const PrivateXServer& XServer();
CFenwoldApp& App();
// The test thread's own X client (made on first use, one per thread).
XClient& X();

// A test that ends the program itself (File Exit) waits here: the status
// of the main loop once it has ended and the program's exit work (OnExit)
// has run; none when that did not happen within `limit`. The windows are
// gone then: no OnUi call may follow.
std::optional<int> WaitForProgramEnd(std::chrono::milliseconds limit = std::chrono::seconds(60));
// Whether the program has ended so. OnUi then runs its function on the
// calling thread (nothing else runs), for the harness's own clean-up.
bool ProgramHasEnded();

// Runs `f` on the user-interface thread and answers its result.
template <class F>
auto OnUi(F f, std::chrono::milliseconds limit = std::chrono::seconds(60)) -> decltype(f());
// Runs `f` on the user-interface thread at its next event; does not wait.
void Post(std::function<void()> f);
// Polls `condition` on the user-interface thread.
bool UiWaitFor(std::function<bool()> condition,
               std::chrono::milliseconds limit = std::chrono::seconds(30));

// Input, from the test thread. Points are in screen pixels.
void MovePointerTo(wxPoint screenPoint);
// The centre of `window` on the screen (evaluated on the UI thread).
wxPoint CentreOf(wxWindow* window);
void Click(wxWindow* window);
void ClickAt(wxPoint screenPoint);
// A key (a wx key code such as WXK_ESCAPE or 'A') with modifiers
// (wxMOD_ALT, ...), sent to the focused window.
void PressKey(int keyCode, int modifiers = 0);
void Type(const std::string& text);

// The X window of a top-level window of the program.
unsigned long XWindowOf(wxWindow* topLevel);
// Keeps a PNG of `window` (of its top-level window) as
// "<Suite>.<Test>-<name>.png" once it has painted (screenshots.h: a window
// that stays one colour fails the test, unless `check` says it may);
// answers the path.
std::string Screenshot(wxWindow* window, const std::string& name,
                       ScreenshotCheck check = ScreenshotCheck::kPainted);
// The picture of `window`'s top-level window as the screen shows it, once
// everything pending is painted.
WindowPicture PictureOf(wxWindow* window);
// A right click through XTest at a point of the screen.
void RightClickAt(wxPoint screenPoint);
// The cursor picture over an idle window of the program (the pointer is
// moved to the main frame's centre to read it).
CursorPicture ArrowCursor();

// The text of pane 0 of the main frame's status bar.
wxString StatusText();

// Answers the program's message boxes while it exists.
class MessageBoxAnswers {
 public:
  struct Seen {
    wxString caption, message;
    long style = 0;  // the box's buttons, default button and icon (wxYES_NO, wxNO_DEFAULT, ...)
  };
  // `answer` answers every box for which none was queued.
  explicit MessageBoxAnswers(int answer = wxID_OK);
  ~MessageBoxAnswers();
  void Queue(int answer);
  std::vector<Seen> SeenBoxes() const;

 private:
  struct Hook;
  std::unique_ptr<Hook> hook_;
};

// Answers the program's file and folder requests while it exists: queued
// answers in order (none = the user cancelled), then cancels.
class PathAnswers {
 public:
  PathAnswers();
  ~PathAnswers();
  void Queue(std::optional<wxString> answer);
  std::vector<PathRequest> Requests() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  PathAsker previous_;
};

namespace detail {
void PostToUi(std::function<void()> f);
}  // namespace detail

template <class F>
auto OnUi(F f, std::chrono::milliseconds limit) -> decltype(f()) {
  using Result = decltype(f());
  if (wxThread::IsMain() || ProgramHasEnded()) return f();
  auto task = std::make_shared<std::packaged_task<Result()>>(std::move(f));
  std::future<Result> answer = task->get_future();
  detail::PostToUi([task] { (*task)(); });
  if (answer.wait_for(limit) != std::future_status::ready)
    throw std::runtime_error("the user-interface thread did not answer in time");
  return answer.get();
}

}  // namespace gui
