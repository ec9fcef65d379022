/*
 * Lets a test thread act as the user of the running program: it issues commands, meets the dialogs
 * they open, works their controls and takes screenshots. Work on windows is handed to the
 * user-interface thread, while the dialog hook's lists are shared by both threads under its mutex.
 * A dialog has to be announced to the driver before the action that opens it, or it counts as
 * unexpected; announcements still unused when the driver goes fail the test.
 */
#include "scenario.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/fenwold_app.h"
#include "core/command_state.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "res/commands.h"
#include "res/menus.h"
#include "x_server.h"

namespace gui {

std::string ScenarioFolder() { return ScreenshotFolder() + "/scenario"; }

std::string StepShot(wxWindow* window, int step, const std::string& name, ScreenshotCheck check) {
  char number[16];
  // Two digits keep the files in step order when sorted by name: step 3 gives "03-", step 12 gives
  // "12-".
  std::snprintf(number, sizeof number, "%02d-", step);
  const std::string path = ScenarioFolder() + "/" + number + SanitisedFileName(name) + ".png";
  // Whichever scenario test runs first makes the folder (a fresh build has none).
  std::error_code ignored;
  std::filesystem::create_directories(ScenarioFolder(), ignored);
  // The X server has sent every expose of what was done before (a dialog
  // just closed over the window) once the program's connection is synced;
  // the loop takes them in between the two calls, then the window paints.
  OnUi([] {
    gdk_display_sync(gdk_display_get_default());
    return 0;
  });
  OnUi([window] {
    // Update paints what is still invalid at once, and the sync makes sure the X server has the
    // drawing before the screenshot is taken.
    if (wxWindow* top = wxGetTopLevelParent(window)) top->Update();
    gdk_display_sync(gdk_display_get_default());
    return 0;
  });
  const std::string saved =
      SaveScreenshotAs(XServer().Display(), XWindowOf(window), path, number + name, check);
  EXPECT_FALSE(saved.empty()) << "no screenshot of " << name;
  return saved;
}

// A disabled item still counts as offered. A command may have a shortcut without a menu item or
// tool, so the accelerator table is searched too, by command number instead of wx id.
bool Offered(int command) {
  return OnUi([command] {
    CMainFrame* frame = TheMainFrame();
    if (!frame) return false;
    const int id = WxIdOf(command);
    if (wxMenuBar* bar = frame->CurrentMenuBar(); bar && bar->FindItem(id)) return true;
    if (wxAuiToolBar* tools = frame->ToolBar(); tools && tools->FindTool(id)) return true;
    for (const res::AcceleratorRow& row : res::AcceleratorRows(App().Edition()))
      if (row.command == command) return true;
    return false;
  });
}

// Asks the program's command state, not the menu item, so it does not depend on a menu having been
// refreshed.
bool Enabled(int command) {
  return OnUi([command] {
    CMainFrame* frame = TheMainFrame();
    return frame && !IsUnservedCommand(command) && IsCommandEnabled(frame, command);
  });
}

// True means that the command was posted, not that it has run; the caller waits for its effect.
bool Command(int command) {
  if (!Offered(command)) {
    ADD_FAILURE() << "command " << command << " is not offered by edition " << App().Edition();
    return false;
  }
  if (!Enabled(command)) {
    ADD_FAILURE() << "command " << command << " is disabled";
    return false;
  }
  // Posted, because OnUi has to wait for a result: a command that opens a modal dialog would hold
  // up the test thread that is to work the dialog.
  Post([command] {
    // Looked up again, as the frame may have gone since the checks.
    CMainFrame* frame = TheMainFrame();
    if (!frame) return;
    wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
  });
  return true;
}

// ---------------------------------------------------------------------------

std::string DialogTexts(wxWindow* dialog) {
  std::string texts;
  if (!dialog) return texts;
  texts = "\"" + std::string(dialog->GetLabel().utf8_str()) + "\"";
  // A std::function so that the lambda can call itself for nested panels. A dialog titled Find
  // with a label Name and a button OK gives "Find" | Name | OK.
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxButton*>(child))
        texts += " | " + std::string(child->GetLabel().utf8_str());
      walk(child);
    }
  };
  walk(dialog);
  return texts;
}

// wx calls Enter before a modal dialog runs and Exit when it ends. From Enter, wxID_NONE lets the
// dialog run; another value becomes the result of ShowModal without the dialog appearing, so
// dialogs answered that way are not put in open_.
struct DialogDriver::Hook final : wxModalDialogHook {
  struct Expected {
    std::string className;
    wxString caption;
  };
  // The class name and caption are copied on entry, so they can be read later without touching the
  // window. The weak reference turns null if the dialog is destroyed.
  struct Open {
    wxWeakRef<wxDialog> dialog;
    std::string className;
    wxString caption;
    bool expected = false;
  };

  // An empty field matches anything: a class name with an empty caption accepts that class under
  // each title.
  static bool Matches(const Expected& expected, const std::string& className,
                      const wxString& caption) {
    return (expected.className.empty() || expected.className == className) &&
           (expected.caption.empty() || expected.caption == caption);
  }

  int Enter(wxDialog* dialog) override {
    std::lock_guard<std::mutex> guard(mutex);
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
      // Recorded before the answer is chosen, so Messages() also has the unexpected boxes.
      messages.push_back(MessageSeen{box->GetTitle(), box->GetMessage(), box->GetMessageDialogStyle()});
      if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
      }
      ADD_FAILURE() << "unexpected message box \"" << box->GetTitle().utf8_str()
                    << "\": " << box->GetMessage().utf8_str();
      // An unexpected box gets its least committing button: one with Yes, No and Cancel is
      // cancelled, one with Yes and No gets No, and a plain one gets OK.
      const long style = box->GetMessageDialogStyle();
      if (style & wxCANCEL) return wxID_CANCEL;
      return (style & wxYES_NO) ? wxID_NO : wxID_OK;
    }
    Open open;
    open.dialog = dialog;
    open.className = dialog->GetClassInfo() ? std::string(wxString(dialog->GetClassInfo()->GetClassName()).utf8_str()) : std::string();
    open.caption = dialog->GetTitle();
    // Some dialogs enter twice (GTK's file dialog: its own ShowModal, then
    // wxDialog's): the second is the same dialog.
    for (const Open& already : open_) {
      if (already.dialog.get() == dialog) {
        // Copying the flag keeps the second entry from using up another expectation. The dialog is
        // then listed twice, and each Exit takes one entry away.
        open.expected = already.expected;
        open_.push_back(open);
        return wxID_NONE;
      }
    }
    // Just the front of the queue is compared, so announced dialogs must come in the order given;
    // one of another class leaves the queue as it is.
    if (!answered.empty() && answered.front().first == open.className) {
      const int answer = answered.front().second;
      answered.pop_front();
      return answer;
    }
    if (!expected.empty() && Matches(expected.front(), open.className, open.caption)) {
      expected.pop_front();
      open.expected = true;
    } else {
      // Its texts once it is laid out, then it goes as Escape would end it.
      wxWeakRef<wxDialog> weak(dialog);
      const std::string className = open.className;
      // The dialog is not modal yet inside Enter, so ending it has to wait for its loop. The
      // lambda does not capture the hook, which may be gone by then.
      wxTheApp->CallAfter([weak, className] {
        if (!weak) return;
        ADD_FAILURE() << "unexpected dialog " << className << " " << DialogTexts(weak.get());
        if (weak->IsModal()) weak->EndModal(wxID_CANCEL);
      });
    }
    open_.push_back(open);
    return wxID_NONE;
  }

  void Exit(wxDialog* dialog) override {
    std::lock_guard<std::mutex> guard(mutex);
    for (auto it = open_.begin(); it != open_.end(); ++it) {
      if (it->dialog.get() == dialog) {
        open_.erase(it);
        break;
      }
    }
  }

  mutable std::mutex mutex;
  std::deque<Expected> expected;
  std::deque<int> answers;
  std::deque<std::pair<std::string, int>> answered;
  std::vector<MessageSeen> messages;
  // Innermost last; WaitForDialog looks at the back.
  std::vector<Open> open_;
};

// wx asks the hook registered last first, so an answer given here comes before the hooks
// registered earlier.
DialogDriver::DialogDriver() : hook_(std::make_unique<Hook>()) {
  OnUi([this] {
    hook_->Register();
    return 0;
  });
}

// Unregistering comes first, so no dialog can use up an expectation while the leftovers are
// reported.
DialogDriver::~DialogDriver() {
  OnUi([this] {
    hook_->Unregister();
    return 0;
  });
  std::lock_guard<std::mutex> guard(hook_->mutex);
  for (const Hook::Expected& left : hook_->expected)
    ADD_FAILURE() << "an expected dialog never came: " << left.className << " \""
                  << left.caption.utf8_str() << "\"";
  if (!hook_->answers.empty())
    ADD_FAILURE() << hook_->answers.size() << " expected message box(es) never came";
  for (const auto& left : hook_->answered)
    ADD_FAILURE() << "an expected " << left.first << " never came";
}

void DialogDriver::Expect(const std::string& className, const wxString& caption) {
  std::lock_guard<std::mutex> guard(hook_->mutex);
  hook_->expected.push_back(Hook::Expected{className, caption});
}

// The dialog never appears, so nothing can be entered in it; its caller just gets the answer.
void DialogDriver::ExpectAnswered(const std::string& className, int answer) {
  std::lock_guard<std::mutex> guard(hook_->mutex);
  hook_->answered.emplace_back(className, answer);
}

void DialogDriver::ExpectMessage(int answer) {
  std::lock_guard<std::mutex> guard(hook_->mutex);
  hook_->answers.push_back(answer);
}

// Considers the innermost dialog alone. Enter lists a dialog before it is on screen, hence the
// IsShown test. When the wait runs out, the test fails and the result is null, which the caller
// must check.
wxDialog* DialogDriver::WaitForDialog(const std::string& className, const wxString& caption) {
  wxDialog* found = nullptr;
  const bool came = UiWaitFor([&] {
    std::lock_guard<std::mutex> guard(hook_->mutex);
    if (hook_->open_.empty()) return false;
    const Hook::Open& top = hook_->open_.back();
    if (!top.dialog || !top.expected || !top.dialog->IsShown()) return false;
    if (!Hook::Matches(Hook::Expected{className, caption}, top.className, top.caption)) return false;
    found = top.dialog.get();
    return true;
  });
  if (!came) {
    ADD_FAILURE() << "the dialog " << className << " \"" << caption.utf8_str()
                  << "\" did not come";
    return nullptr;
  }
  // Laid out and drawn before anything looks at it.
  OnUi([found] {
    found->Update();
    return 0;
  });
  return found;
}

// Also true before a posted command has opened its dialog, so wait for the dialog itself first.
// Running out of time gives false without failing the test.
bool DialogDriver::WaitUntilNoDialog() {
  return UiWaitFor([this] {
    std::lock_guard<std::mutex> guard(hook_->mutex);
    return hook_->open_.empty();
  });
}

std::vector<std::string> DialogDriver::OpenDialogs() const {
  std::lock_guard<std::mutex> guard(hook_->mutex);
  std::vector<std::string> names;
  for (const Hook::Open& open : hook_->open_)
    names.push_back(open.className + " \"" + std::string(open.caption.utf8_str()) + "\"");
  return names;
}

std::vector<DialogDriver::MessageSeen> DialogDriver::Messages() const {
  // Returns a copy, as the user-interface thread may add messages once the lock is released.
  std::lock_guard<std::mutex> guard(hook_->mutex);
  return hook_->messages;
}

void DialogDriver::ClearMessages() {
  std::lock_guard<std::mutex> guard(hook_->mutex);
  hook_->messages.clear();
}

// ---------------------------------------------------------------------------

wxWindow* ControlOf(wxWindow* dialog, int id) {
  if (!dialog) return nullptr;
  // A control may carry the mapped wx id or the plain number; the mapped one is tried first.
  const int wxId = WxIdOf(id);
  if (wxId != wxID_NONE)
    if (wxWindow* found = dialog->FindWindow(wxId)) return found;
  return dialog->FindWindow(id);
}

void PressButton(wxWindow* dialog, int id) {
  wxWindow* button = OnUi([&] { return ControlOf(dialog, id); });
  // A failed ASSERT leaves this function but not the calling test, which goes on unless it checks
  // for fatal failures.
  ASSERT_NE(button, nullptr) << "no button " << id << " in the dialog";
  ASSERT_TRUE(OnUi([button] { return button->IsEnabled() && button->IsShownOnScreen(); }))
      << "button " << id << " cannot be pressed";
  Click(button);
}

void TypeInto(wxWindow* dialog, int id, const std::string& text) {
  wxWindow* edit = OnUi([&] { return ControlOf(dialog, id); });
  ASSERT_NE(edit, nullptr) << "no control " << id << " in the dialog";
  // With everything selected, the Delete below clears the old text, so the new text replaces it;
  // an empty text just clears the field.
  OnUi([edit] {
    edit->SetFocus();
    if (auto* textCtrl = dynamic_cast<wxTextCtrl*>(edit)) textCtrl->SelectAll();
    return 0;
  });
  // Keys go to the window that has the focus, so typing must wait until the focus has arrived.
  ASSERT_TRUE(UiWaitFor([edit] { return wxWindow::FindFocus() == edit; }));
  PressKey(WXK_DELETE);
  Type(text);
  // The keys reach the program after anything the test does on its own
  // thread: the text must be in before the focus may move on.
  if (auto* textCtrl = dynamic_cast<wxTextCtrl*>(edit)) {
    EXPECT_TRUE(UiWaitFor([textCtrl, &text] { return textCtrl->GetValue().utf8_string() == text; }))
        << "control " << id << " does not show the text typed, " << text;
  }
}

}  // namespace gui
