#include "core/busy_state.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "core/wait_cursor.h"
#include "frame/main_frame.h"
#include "frame/status_prompt.h"
#include "platform/window_close_watch.h"
#include "res/commands.h"
#include "res/strings.h"

namespace {

CBusyState* activeBusyState = nullptr;

// What the gate does with an event while busy.
enum class Gate { kPass, kConsume, kConsumeWithoutDialog };

struct GateRow {
  wxEventType type;
  Gate gate;
};

// Input and commands the gate consumes when aimed outside the busy state's
// dialog; menu and toolbar help only without a dialog. (Event types get
// their numbers at start-up, so the table is made on first use.)
const std::vector<GateRow>& GateRows() {
  static const std::vector<GateRow> rows = {
      {wxEVT_LEFT_DOWN, Gate::kConsume},
      {wxEVT_LEFT_UP, Gate::kConsume},
      {wxEVT_LEFT_DCLICK, Gate::kConsume},
      {wxEVT_MIDDLE_DOWN, Gate::kConsume},
      {wxEVT_MIDDLE_UP, Gate::kConsume},
      {wxEVT_MIDDLE_DCLICK, Gate::kConsume},
      {wxEVT_RIGHT_DOWN, Gate::kConsume},
      {wxEVT_RIGHT_UP, Gate::kConsume},
      {wxEVT_RIGHT_DCLICK, Gate::kConsume},
      {wxEVT_AUX1_DOWN, Gate::kConsume},
      {wxEVT_AUX1_UP, Gate::kConsume},
      {wxEVT_AUX2_DOWN, Gate::kConsume},
      {wxEVT_AUX2_UP, Gate::kConsume},
      {wxEVT_MOUSEWHEEL, Gate::kConsume},
      {wxEVT_KEY_DOWN, Gate::kConsume},
      {wxEVT_KEY_UP, Gate::kConsume},
      {wxEVT_CHAR, Gate::kConsume},
      {wxEVT_CHAR_HOOK, Gate::kConsume},
      {wxEVT_CONTEXT_MENU, Gate::kConsume},
      {wxEVT_MENU, Gate::kConsume},
      {wxEVT_BUTTON, Gate::kConsume},
      {wxEVT_CHECKBOX, Gate::kConsume},
      {wxEVT_CHOICE, Gate::kConsume},
      {wxEVT_LISTBOX, Gate::kConsume},
      {wxEVT_LISTBOX_DCLICK, Gate::kConsume},
      {wxEVT_CHECKLISTBOX, Gate::kConsume},
      {wxEVT_RADIOBOX, Gate::kConsume},
      {wxEVT_RADIOBUTTON, Gate::kConsume},
      {wxEVT_COMBOBOX, Gate::kConsume},
      {wxEVT_TOGGLEBUTTON, Gate::kConsume},
      {wxEVT_TEXT_ENTER, Gate::kConsume},
      {wxEVT_SLIDER, Gate::kConsume},
      {wxEVT_TOOL_RCLICKED, Gate::kConsume},
      {wxEVT_TOOL_DROPDOWN, Gate::kConsume},
      {wxEVT_MENU_HIGHLIGHT, Gate::kConsumeWithoutDialog},
      {wxEVT_TOOL_ENTER, Gate::kConsumeWithoutDialog},
  };
  return rows;
}

Gate GateOf(wxEventType type) {
  for (const GateRow& row : GateRows()) {
    if (row.type == type) return row.gate;
  }
  return Gate::kPass;
}

// The window an event is aimed at (a menu's window for menu events).
wxWindow* TargetWindow(const wxEvent& event) {
  wxObject* object = event.GetEventObject();
  if (auto* window = dynamic_cast<wxWindow*>(object)) return window;
  if (auto* menu = dynamic_cast<wxMenu*>(object)) return menu->GetWindow();
  return nullptr;
}

bool IsWithin(wxWindow* window, wxWindow* dialog) {
  for (; window && dialog; window = window->GetParent()) {
    if (window == dialog) return true;
  }
  return false;
}

// The commands that close maps or the program: refused while busy, and
// they stop the operation as a window's close does.
bool IsCloseCommand(const wxEvent& event) {
  if (event.GetEventType() != wxEVT_MENU) return false;
  const int command = CommandOf(event.GetId());
  return command == cmd::kFileClose || command == cmd::kCloseAll || command == cmd::kExit;
}

bool IsEscape(const wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type != wxEVT_KEY_DOWN && type != wxEVT_CHAR_HOOK && type != wxEVT_CHAR) return false;
  return static_cast<const wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE;
}

}  // namespace

// ---------------------------------------------------------------------------

CBusyState::CBusyState(PumpDescriptor* descriptor) {
  if (activeBusyState) return;
  if (descriptor) {
    descriptor_ = *descriptor;
    active_ = descriptor;
  } else {
    descriptor_ = PumpDescriptor{&CBusyState::DefaultPump, nullptr, this, 1};
  }
  Start(false);
}

CBusyState::CBusyState(bool noFetchHook) {
  if (activeBusyState) return;
  descriptor_ = PumpDescriptor{&CBusyState::DefaultPump, nullptr, this, 1};
  Start(noFetchHook);
}

void CBusyState::Start(bool noFetchHook) {
  // The window manager's close of the main window under a modal progress
  // dialog makes no close event: it stops the operation all the same. The
  // closes of other windows (a message box's Escape) are theirs.
  static bool watching = false;
  if (!watching && wxTheApp) {
    watching = true;
    WatchWindowManagerCloses([](const void* window) {
      wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
      if (!main || window != main->GetHandle()) return;
      if (CBusyState* busy = CBusyState::Active()) busy->Cancel();
    });
  }
  noFetchHook_ = noFetchHook;
  inert_ = false;
  if (!noFetchHook_) SetFetchWaitHook(active_);
  activeBusyState = this;
  if (!active_->dialog) shield_ = std::make_unique<CInputShield>();
}

CBusyState::~CBusyState() {
  if (inert_) return;
  shield_.reset();
  if (!noFetchHook_ && FetchWaitHook() == active_) SetFetchWaitHook(nullptr);
  if (activeBusyState == this) activeBusyState = nullptr;
  new CReadyPromptTask(std::chrono::steady_clock::now() + std::chrono::milliseconds(1000));
}

CBusyState* CBusyState::Active() { return activeBusyState; }

wxWindow* CBusyState::Dialog() const { return static_cast<wxWindow*>(active_->dialog); }

void CBusyState::Cancel() { active_->continueFlag = 0; }

int CBusyState::DefaultPump(PumpDescriptor*) {
  if (!wxTheApp) return 1;
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
    loop->YieldFor(wxEVT_CATEGORY_ALL);
  } else {
    wxEventLoopGuarantor loopForNow;
    if (wxEventLoopBase* made = wxEventLoopBase::GetActive()) made->YieldFor(wxEVT_CATEGORY_ALL);
  }
  return 1;
}

void PumpMessagesIfBusy() {
  if (CBusyState* busy = CBusyState::Active()) CBusyState::DefaultPump(busy->InForce());
}

int BusyGateFilter(wxEvent& event) {
  CBusyState* busy = CBusyState::Active();
  if (!busy) return -1;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_CLOSE_WINDOW) {
    auto& close = static_cast<wxCloseEvent&>(event);
    busy->Cancel();
    if (close.CanVeto()) {
      close.Veto();
      return wxEventFilter::Event_Processed;
    }
    return -1;  // a close that cannot be refused goes on
  }
  if (IsEscape(event)) {
    busy->Cancel();
    return -1;
  }
  if (IsCloseCommand(event) && !IsWithin(TargetWindow(event), busy->Dialog())) {
    busy->Cancel();
    return wxEventFilter::Event_Processed;
  }
  const Gate gate = GateOf(type);
  if (gate == Gate::kPass) return -1;
  wxWindow* dialog = busy->Dialog();
  if (gate == Gate::kConsumeWithoutDialog && dialog) return -1;
  if (dialog && IsWithin(TargetWindow(event), dialog)) return -1;
  return wxEventFilter::Event_Processed;
}

// ---------------------------------------------------------------------------

CShieldSizeHook::CShieldSizeHook(CInputShield& shield) : CMessageHook(wxEVT_SIZE), shield_(shield) {}

bool CShieldSizeHook::Handle(wxEvent& event) {
  CMainFrame* frame = TheMainFrame();
  if (!frame || event.GetEventObject() != frame) return false;
  const wxSize size = frame->GetClientSize();
  shield_.SetRect(size.x > 0 && size.y > 0 ? wxRect(wxPoint(0, 0), size) : wxRect());
  return false;
}

CShieldActivateHook::CShieldActivateHook(CInputShield& shield)
    : CMessageHook(wxEVT_ACTIVATE), shield_(shield) {}

bool CShieldActivateHook::Handle(wxEvent& event) {
  if (static_cast<wxActivateEvent&>(event).GetActive()) shield_.ShowBusyCursorAgain();
  return false;
}

CInputShield::CInputShield() {
  if (CMainFrame* frame = TheMainFrame()) rect_ = wxRect(wxPoint(0, 0), frame->GetClientSize());
  sizeHook_ = std::make_unique<CShieldSizeHook>(*this);
  activateHook_ = std::make_unique<CShieldActivateHook>(*this);
  if (wxTheApp) wxBeginBusyCursor();
  if (CBusyCursorWatchdog* watchdog = CBusyCursorWatchdog::Active())
    watchdog->NoteCursor(CBusyCursorWatchdog::Cursor::kHourglass);
}

CInputShield::~CInputShield() {
  sizeHook_.reset();
  activateHook_.reset();
  if (wxTheApp && wxIsBusy()) wxEndBusyCursor();
  if (CBusyCursorWatchdog* watchdog = CBusyCursorWatchdog::Active())
    watchdog->NoteCursor(CBusyCursorWatchdog::Cursor::kArrow);
}

void CInputShield::ShowBusyCursorAgain() {
  if (!wxTheApp || !wxIsBusy()) return;
  wxEndBusyCursor();
  wxBeginBusyCursor();
}

// ---------------------------------------------------------------------------

CReadyPromptTask::CReadyPromptTask(std::chrono::steady_clock::time_point due)
    : CIdleTask(kBehindFront, true), dueTime_(due) {}

bool CReadyPromptTask::OnIdle(long) {
  if (shown_ || std::chrono::steady_clock::now() < dueTime_) return false;
  shown_ = true;
  SetStatusPaneText(wxString::FromUTF8(LoadString(ids::kReady)));
  DeleteLater(this);
  return false;
}
