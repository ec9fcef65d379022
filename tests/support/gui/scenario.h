#pragma once
// The program driven as a new user drives it, for the end-to-end tests: a
// command goes in as a click on its menu item sends it, and only when the
// user could give it (the edition's menus, keys or toolbar offer it and its
// update handlers enable it); every modal dialog is met by a driver that
// knows which dialog the step expects; screenshots go to a folder of the
// scenario's own, named by step and window.
//
// Everything here is called on the test thread (gui_app.h); the calls run
// their window work on the user-interface thread themselves.
#include <wx/dialog.h>
#include <wx/string.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "screenshots.h"

class wxWindow;

namespace gui {

// <screenshots>/scenario: every screenshot of the end-to-end tests.
std::string ScenarioFolder();
// Keeps a PNG of `window`'s top-level window as
// "<ScenarioFolder>/<step, two digits>-<name>.png" once it has painted (a
// picture of one colour fails the test); answers the path.
std::string StepShot(wxWindow* window, int step, const std::string& name,
                     ScreenshotCheck check = ScreenshotCheck::kPainted);

// Whether the current menu bar (the active map window's or the frame's),
// the edition's accelerator table or the toolbar offers `command`.
bool Offered(int command);
// Whether the update handlers enable `command` now.
bool Enabled(int command);
// Sends `command` to the main frame as its menu item does, without waiting
// for it to end (it may run a modal dialog). Fails the test, sending
// nothing, when the command is not offered or not enabled; answers whether
// it was sent.
bool Command(int command);

// Meets the program's modal dialogs while it exists (one at a time per
// test). Each expected dialog is named by its class (wxClassInfo name,
// "CExploreDlg") or its caption, or both; a message box is answered from
// the queue of message answers and recorded. A dialog or message box that
// nothing expects fails the test with its texts, and is cancelled.
class DialogDriver {
 public:
  struct MessageSeen {
    wxString caption, message;
    long style = 0;  // buttons, default button and icon (wxYES_NO, wxICON_QUESTION, ...)
  };
  DialogDriver();
  ~DialogDriver();
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;

  // The next dialog is to be `className` (empty: any class) captioned
  // `caption` (empty: any caption).
  void Expect(const std::string& className, const wxString& caption = wxString());
  // The next message box is answered `answer` (wxID_YES, wxID_NO, wxID_OK...).
  void ExpectMessage(int answer);
  // The next dialog of class `className` is answered `answer` at once,
  // without being shown (a dialog of the toolkit's own that the program
  // does not ask through its path function: the generic print dialog's
  // file dialog, which keeps the path it is given).
  void ExpectAnswered(const std::string& className, int answer);
  // Waits until the innermost modal dialog is an expected one, shown and
  // painted; answers it (null, and a failure, when none came).
  wxDialog* WaitForDialog(const std::string& className, const wxString& caption = wxString());
  // Waits until no modal dialog of the program is open.
  bool WaitUntilNoDialog();
  // The modal dialogs open now, innermost last (classes and captions).
  std::vector<std::string> OpenDialogs() const;
  std::vector<MessageSeen> Messages() const;
  // Messages seen so far are forgotten.
  void ClearMessages();

  struct Hook;

 private:
  std::unique_ptr<Hook> hook_;
};

// The window of `dialog` with control id `id` (a number of res/commands.h
// ids or a dialog's own id), or null. Call on the user-interface thread.
wxWindow* ControlOf(wxWindow* dialog, int id);
// Presses the button of `dialog` with id `id` with a real click.
void PressButton(wxWindow* dialog, int id);
// Sets the text of the edit control `id` of `dialog` as the user's typing
// does (the control takes the focus, its text is replaced through XTest),
// and waits until the control shows it.
void TypeInto(wxWindow* dialog, int id, const std::string& text);

// The texts a dialog shows (its caption, then its static texts and
// buttons' labels), for messages. Call on the user-interface thread.
std::string DialogTexts(wxWindow* dialog);

}  // namespace gui
