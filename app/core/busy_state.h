#pragma once
// The busy state of a long operation on the user-interface thread: it marks
// the operation, pumps events on request (so that the windows stay painted
// while the operation or a fetch waits), turns Escape into a cancel
// request, and shields the program's windows from input.
//
// The shield is the program's one busy gate, in the application's event
// filter: while a busy state is active,
//  - a close of any window of the program (and of the program itself) is
//    refused and cancels the operation (its continue flag becomes 0); so
//    are the commands that close: File Close, Close All and Exit;
//  - Escape cancels the operation and is still delivered;
//  - every other key, click and command aimed outside the busy state's
//    dialog is consumed (without a dialog: every one);
//  - without a dialog, the busy cursor shows at once and no menu or
//    toolbar help reaches the status bar.
// Command dispatch, close handlers and the local protocol's open requests
// need no gate of their own: they go through this one (CBusyState::Active
// tells whether one is active, for disabling commands while busy).
//
// A busy state made while another is active is inert: it registers no pump,
// makes no shield, and its end queues no Ready prompt. Unless made with
// noFetchHook, a busy state hands its pump descriptor to the fetch layer's
// wait loop for its lifetime, so a fetch that waits keeps pumping and ends
// with the cancelled result (-112) when the user presses Escape.
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <chrono>
#include <memory>

#include "core/idle_tasks.h"
#include "fetch/http_fetch.h"

class CInputShield;

class CBusyState {
 public:
  // A busy state with the caller's descriptor (a progress dialog's pump,
  // its dialog window as `dialog`, continue 1).
  explicit CBusyState(PumpDescriptor* descriptor);
  // A busy state with the default pump and no dialog.
  explicit CBusyState(bool noFetchHook);
  virtual ~CBusyState();
  CBusyState(const CBusyState&) = delete;
  CBusyState& operator=(const CBusyState&) = delete;

  // The active busy state, or null when idle.
  static CBusyState* Active();
  // Drains the pending events (a nested yield). Answers 1.
  static int DefaultPump(PumpDescriptor* descriptor);

  // The descriptor in force: the caller's, or the embedded one.
  PumpDescriptor* InForce() const { return active_; }
  bool IsInert() const { return inert_; }
  bool HasShield() const { return shield_ != nullptr; }
  // The dialog named by the descriptor, or null.
  wxWindow* Dialog() const;
  // Asks the operation to stop (continue 0).
  void Cancel();

 private:
  void Start(bool noFetchHook);

  PumpDescriptor descriptor_;
  PumpDescriptor* active_ = &descriptor_;
  bool noFetchHook_ = false;
  bool inert_ = true;
  std::unique_ptr<CInputShield> shield_;
};

// Runs the default pump on the active busy state's descriptor in force
// (not that descriptor's own pump); nothing when idle.
void PumpMessagesIfBusy();

// The busy gate, called first by the application's event filter: -1 to let
// the event through, else the filter's answer (wxEventFilter::Event_*).
int BusyGateFilter(wxEvent& event);

// Keeps the shield's rectangle the size of the main frame's client area.
class CShieldSizeHook final : public CMessageHook {
 public:
  explicit CShieldSizeHook(CInputShield& shield);
  bool Handle(wxEvent& event) override;

 private:
  CInputShield& shield_;
};

// Shows the busy cursor again when a window of the program is activated
// (windows that appeared during the busy state get it too).
class CShieldActivateHook final : public CMessageHook {
 public:
  explicit CShieldActivateHook(CInputShield& shield);
  bool Handle(wxEvent& event) override;

 private:
  CInputShield& shield_;
};

// The input shield of a busy state without a dialog: the busy cursor over
// every window of the program, for as long as it exists; the gate consumes
// the input. Its rectangle follows the main frame's client area.
class CInputShield {
 public:
  CInputShield();
  ~CInputShield();
  CInputShield(const CInputShield&) = delete;
  CInputShield& operator=(const CInputShield&) = delete;

  const wxRect& Rect() const { return rect_; }
  void SetRect(const wxRect& rect) { rect_ = rect; }
  void ShowBusyCursorAgain();

 private:
  wxRect rect_;
  std::unique_ptr<CShieldSizeHook> sizeHook_;
  std::unique_ptr<CShieldActivateHook> activateHook_;
};

// Shows the idle prompt ("Ready") in pane 0 one second after a busy state
// ended, at the next idle time, then queues itself for deletion.
class CReadyPromptTask final : public CIdleTask {
 public:
  explicit CReadyPromptTask(std::chrono::steady_clock::time_point due);
  bool OnIdle(long count) override;

 private:
  std::chrono::steady_clock::time_point dueTime_;
  bool shown_ = false;
};
