/*
 * Connects the test thread to the running application. Work on windows is queued to the
 * user-interface thread through OnUi, while pointer input and pictures go over a separate X
 * connection that needs no help from that thread. Install must store the server and application
 * before anything else here is used, as the accessors dereference both pointers unchecked. The two
 * answer classes hook into the program's dialogs for their lifetime and share mutex-guarded queues
 * and records between the threads.
 */
#include "gui_app.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/fenwold_app.h"
#include "frame/main_frame.h"
#include "screenshots.h"
#include "x_server.h"

namespace gui {
namespace {

PrivateXServer* xServer = nullptr;
CFenwoldApp* app = nullptr;

}  // namespace

namespace detail {

// CallAfter may be called from another thread: it queues the function as an event for the main
// loop, so calls run in the order they were posted.
void PostToUi(std::function<void()> f) { wxTheApp->CallAfter(std::move(f)); }

// Called by the harness's main.
void Install(PrivateXServer* server, CFenwoldApp* application) {
  xServer = server;
  app = application;
}

}  // namespace detail

const PrivateXServer& XServer() { return *xServer; }
CFenwoldApp& App() { return *app; }

// One connection per thread, so threads never share an Xlib display, and the connection closes
// when its thread ends.
XClient& X() {
  thread_local std::unique_ptr<XClient> client;
  if (!client) client = std::make_unique<XClient>(xServer->Display());
  return *client;
}

void Post(std::function<void()> f) { detail::PostToUi(std::move(f)); }

bool UiWaitFor(std::function<bool()> condition, std::chrono::milliseconds limit) {
  return WaitFor([&] { return OnUi([&] { return condition(); }); }, limit);
}

void MovePointerTo(wxPoint screenPoint) { X().MovePointer(screenPoint.x, screenPoint.y); }

wxPoint CentreOf(wxWindow* window) {
  return OnUi([window] {
    const wxRect rect = window->GetScreenRect();
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
  });
}

void ClickAt(wxPoint screenPoint) {
  MovePointerTo(screenPoint);
  X().LeftButton(true);
  X().LeftButton(false);
}

void Click(wxWindow* window) { ClickAt(CentreOf(window)); }

void PressKey(int keyCode, int modifiers) {
  // wxUIActionSimulator keeps to the user-interface thread.
  OnUi([&] {
    wxUIActionSimulator simulator;
    simulator.Char(keyCode, modifiers);
    return 0;
  });
}

void Type(const std::string& text) {
  OnUi([&] {
    wxUIActionSimulator simulator;
    simulator.Text(text.c_str());
    return 0;
  });
}

unsigned long XWindowOf(wxWindow* topLevel) {
  // Answers 0 when there is no top-level parent or when its GDK window has not been realized yet.
  return OnUi([topLevel]() -> unsigned long {
    wxWindow* top = wxGetTopLevelParent(topLevel);
    if (!top) return 0;
    GdkWindow* window = gtk_widget_get_window(top->GetHandle());
    return window ? gdk_x11_window_get_xid(window) : 0;
  });
}

namespace {

// Update paints what is invalid at once, and XSync waits until the server has processed those
// drawing requests. Without the second step a picture read over another connection could still
// show the old contents.
void PaintPending(wxWindow* window) {
  OnUi([window] {
    if (wxWindow* top = wxGetTopLevelParent(window)) top->Update();
    XSync(gdk_x11_display_get_xdisplay(gdk_display_get_default()), False);
    return 0;
  });
}

}  // namespace

std::string Screenshot(wxWindow* window, const std::string& name, ScreenshotCheck check) {
  PaintPending(window);
  return SaveScreenshot(xServer->Display(), XWindowOf(window), name, check);
}

WindowPicture PictureOf(wxWindow* window) {
  PaintPending(window);
  return X().Picture(XWindowOf(window));
}

void RightClickAt(wxPoint screenPoint) {
  MovePointerTo(screenPoint);
  X().RightButton(true);
  X().RightButton(false);
}

// Reads the cursor until two successive readings have the same serial. If the first reading is 7
// and the next 9, the 9 is kept and compared again; a further 9 ends the wait. The empty OnUi call
// before a reading lets the program handle the pointer's motion first.
CursorPicture ArrowCursor() {
  wxWindow* frame = OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); });
  MovePointerTo(CentreOf(frame));
  // The program takes the motion at its next event; then the picture stays.
  CursorPicture last = X().Cursor();
  WaitFor([&] {
    OnUi([] { return 0; });
    const CursorPicture now = X().Cursor();
    const bool steady = now.serial == last.serial;
    last = now;
    return steady;
  });
  return last;
}

wxString StatusText() {
  return OnUi([] {
    CMainFrame* frame = TheMainFrame();
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    return bar ? bar->GetStatusText(0) : wxString();
  });
}

// ---------------------------------------------------------------------------

struct MessageBoxAnswers::Hook : wxModalDialogHook {
  explicit Hook(int otherwise) : fallback(otherwise) {}
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    // wxID_NONE lets the dialog run as usual. Another value keeps it from being shown and becomes
    // the result of ShowModal.
    if (!box) return wxID_NONE;
    // Enter runs on the user-interface thread while Queue and SeenBoxes are called from the test,
    // hence the lock.
    std::lock_guard<std::mutex> guard(mutex);
    seen.push_back(Seen{box->GetTitle(), box->GetMessage(), box->GetMessageDialogStyle()});
    // With wxID_OK as fallback and one wxID_NO queued, the first box gets wxID_NO and later ones
    // wxID_OK.
    if (answers.empty()) return fallback;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Exit(wxDialog*) override {}

  int fallback;
  mutable std::mutex mutex;
  std::deque<int> answers;
  std::vector<Seen> seen;
};

MessageBoxAnswers::MessageBoxAnswers(int answer) : hook_(std::make_unique<Hook>(answer)) {
  // wx keeps its modal hooks in a global list without locking, so registering and unregistering
  // happen on the user-interface thread.
  OnUi([this] {
    hook_->Register();
    return 0;
  });
}

MessageBoxAnswers::~MessageBoxAnswers() {
  OnUi([this] {
    hook_->Unregister();
    return 0;
  });
}

void MessageBoxAnswers::Queue(int answer) {
  std::lock_guard<std::mutex> guard(hook_->mutex);
  hook_->answers.push_back(answer);
}

std::vector<MessageBoxAnswers::Seen> MessageBoxAnswers::SeenBoxes() const {
  std::lock_guard<std::mutex> guard(hook_->mutex);
  return hook_->seen;
}

struct PathAnswers::State {
  std::mutex mutex;
  // An empty optional in the queue is a cancel in its turn, distinct from an empty queue, which
  // cancels every request.
  std::deque<std::optional<wxString>> answers;
  std::vector<PathRequest> requests;
};

PathAnswers::PathAnswers() : state_(std::make_shared<State>()) {
  // The installed function holds its own reference to the state, so the queue and records outlive
  // this object if a copy of the function does.
  std::shared_ptr<State> state = state_;
  previous_ = OnUi([state] {
    return SetPathAskerForTesting([state](const PathRequest& request) -> std::optional<wxString> {
      std::lock_guard<std::mutex> guard(state->mutex);
      state->requests.push_back(request);
      if (state->answers.empty()) return std::nullopt;
      std::optional<wxString> answer = state->answers.front();
      state->answers.pop_front();
      return answer;
    });
  });
}

PathAnswers::~PathAnswers() {
  // Puts back the asker that the constructor received, so nested objects must be destroyed in
  // reverse order of creation.
  PathAsker previous = std::move(previous_);
  OnUi([&previous] {
    SetPathAskerForTesting(std::move(previous));
    return 0;
  });
}

void PathAnswers::Queue(std::optional<wxString> answer) {
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->answers.push_back(std::move(answer));
}

std::vector<PathRequest> PathAnswers::Requests() const {
  // The copy is made under the lock, so the caller can inspect it while further requests are
  // recorded.
  std::lock_guard<std::mutex> guard(state_->mutex);
  return state_->requests;
}

}  // namespace gui
