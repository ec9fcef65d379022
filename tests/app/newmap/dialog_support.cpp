/*
 * Drives modal dialogs from the test thread while they run on the UI thread. ModalRun posts the
 * call that shows a dialog and returns at once; WaitForDialog then finds the dialog, its state is
 * read through OnUi, and keys and clicks are sent as a user's would be. Input is handled later
 * than it is sent, so callers wait for its effect before the next step. The result of a run is
 * valid only once WaitDone has returned true.
 */
#include "dialog_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <fstream>
#include <sstream>

#include "core/settings.h"

namespace dlgtest {

using namespace gui;

namespace {

// A check box's mark comes in with an animation: without them a screenshot
// shows the state that the test checks.
class WithoutAnimations final : public ::testing::Environment {
 public:
  void SetUp() override {
    OnUi([] { g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr); });
  }
};

// The initializer registers the environment before main runs, which is the variable's only
// purpose; gtest owns the object and calls its SetUp before the first test.
[[maybe_unused]] ::testing::Environment* const withoutAnimations =
    ::testing::AddGlobalTestEnvironment(new WithoutAnimations);

}  // namespace

StandInDocument::~StandInDocument() = default;

void StandInDocument::AdoptNewMap(std::unique_ptr<SITE> newMap, std::unique_ptr<SERVER> record) {
  // The old map goes before the old server record, so a map being destroyed still has its server;
  // Clear keeps the same order.
  map = std::move(newMap);
  server = std::move(record);
  ++adopted;
}

void StandInDocument::Clear() {
  map.reset();
  server.reset();
}

// The posted task holds its own shares of both values, so it can still store them after this
// object is gone. Until the run ends, Result is -100.
ModalRun::ModalRun(std::function<int()> run)
    : done_(std::make_shared<std::atomic<bool>>(false)),
      result_(std::make_shared<std::atomic<int>>(-100)) {
  std::shared_ptr<std::atomic<bool>> done = done_;
  std::shared_ptr<std::atomic<int>> result = result_;
  Post([run = std::move(run), done, result] {
    // The result is stored first, so a thread that sees done set can rely on it.
    result->store(run());
    done->store(true);
  });
}

ModalRun::~ModalRun() {
  if (WaitDone(std::chrono::seconds(5))) return;
  ADD_FAILURE() << "a dialog was still open at the end of the test";
  // Ends each modal dialog still open, whatever its title, with 0, so that the posted run can
  // return and stop using what it captured by reference.
  OnUi([] {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog && dialog->IsModal()) dialog->EndModal(0);
    }
    return 0;
  });
  WaitDone(std::chrono::seconds(60));
}

bool ModalRun::WaitDone(std::chrono::milliseconds limit) {
  return WaitFor([this] { return done_->load(); }, limit);
}

namespace {

wxDialog* ShownDialog(const wxString& title) {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsShown() && dialog->GetTitle() == title &&
        !dialog->IsBeingDeleted())
      return dialog;
  }
  return nullptr;
}

bool Mapped(unsigned long id) {
  for (const XWindowInfo& shown : X().WindowsOf(::getpid()))
    if (shown.id == id) return true;
  return false;
}

}  // namespace

wxDialog* WaitForDialog(const wxString& title, std::chrono::milliseconds limit) {
  wxDialog* found = nullptr;
  if (!UiWaitFor(
          [&] {
            found = ShownDialog(title);
            return found && found->IsShownOnScreen();
          },
          limit))
    return nullptr;
  // wxWidgets can report a window as shown before the X server has mapped it, hence the second
  // wait.
  const unsigned long id = XWindowOf(found);
  if (id == 0 || !WaitFor([id] { return Mapped(id); }, limit)) return nullptr;
  // Input sent before the window has the keyboard would be lost.
  UiWaitFor([&] {
    wxWindow* focus = wxWindow::FindFocus();
    return ShownDialog(title) != found || (focus && wxGetTopLevelParent(focus) == found);
  });
  return found;
}

bool DialogShown(const wxString& title) {
  return OnUi([&] { return ShownDialog(title) != nullptr; });
}

wxWindow* Control(wxDialog* dialog, int id) {
  return OnUi([&] { return dialog->FindWindow(id); });
}

wxString TextOf(wxDialog* dialog, int id) {
  return OnUi([&]() -> wxString {
    wxWindow* control = dialog->FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) return edit->GetValue();
    return control ? control->GetLabel() : wxString();
  });
}

bool IsEnabled(wxDialog* dialog, int id) {
  return OnUi([&] {
    wxWindow* control = dialog->FindWindow(id);
    return control && control->IsEnabled();
  });
}

bool IsChecked(wxDialog* dialog, int id) {
  return OnUi([&] {
    auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
    return box && box->GetValue();
  });
}

int DefaultButtonOf(wxDialog* dialog) {
  return OnUi([&] {
    wxWindow* item = dialog->GetDefaultItem();
    return item ? item->GetId() : static_cast<int>(wxID_NONE);
  });
}

wxSize ShownSize(wxDialog* dialog) {
  const unsigned long id = XWindowOf(dialog);
  for (const XWindowInfo& window : X().WindowsOf(::getpid()))
    if (window.id == id) return wxSize(window.width, window.height);
  return wxSize();
}

bool WaitUntilShownWhole(wxDialog* dialog, int id) {
  const wxRect rect = OnUi([&] { return dialog->FindWindow(id)->GetRect(); });
  // GetRight and GetBottom name the last pixel inside, so a control at x 200 and 50 wide gives 249
  // and needs a window at least 250 wide.
  return WaitFor([&] {
    const wxSize shown = ShownSize(dialog);
    return shown.x >= rect.GetRight() + 1 && shown.y >= rect.GetBottom() + 1;
  });
}

int FocusedId() {
  return OnUi([] {
    wxWindow* focus = wxWindow::FindFocus();
    return focus ? focus->GetId() : static_cast<int>(wxID_NONE);
  });
}

void Tap(const char* name) { X().TapKey(name); }

void ClickControl(wxDialog* dialog, int id) { Click(Control(dialog, id)); }

void TypeInto(wxDialog* dialog, int id, const std::string& text) {
  OnUi([&] {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    if (edit) {
      edit->SetFocus();
      edit->SelectAll();
    }
    return 0;
  });
  // Typed text replaces the selection made above; an empty text sends no keys of its own, so
  // BackSpace deletes the selection instead.
  if (text.empty()) {
    Tap("BackSpace");
  } else {
    Type(text);
  }
  UiWaitFor([&] {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    return edit && edit->GetValue() == wxString::FromUTF8(text);
  });
}

std::string TextSetting(int id) {
  return OnUi([id] { return GetOption(id, kOptText).text; });
}

int IntSetting(int id) {
  return OnUi([id] { return GetOption(id, kOptInt).number; });
}

void SetSetting(int id, const std::string& text) {
  OnUi([&] {
    SetOption(id, kOptText, text);
    return 0;
  });
}

void SetSetting(int id, int value) {
  OnUi([&] {
    SetOption(id, kOptInt, value);
    return 0;
  });
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace dlgtest
