#pragma once
// What the tests of the map commands in the running program share: a
// command sent as a menu click sends it while the test goes on (its dialog
// stays open for the test), and the dialog of a class once it shows.
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <atomic>
#include <memory>

#include "gui_app.h"

namespace commandstest {

// Sends `command` to the main frame as its menu does, from the
// user-interface thread's queue; Done() tells when its handler returned.
class PostedCommand {
 public:
  explicit PostedCommand(int command);
  bool Done() const { return done_->load(); }
  // Waits until the handler returned.
  bool Finish();

 private:
  std::shared_ptr<std::atomic<bool>> done_;
};

// The shown dialog of class T (the last made), or null; on the UI thread.
template <class T>
T* ShownDialog() {
  T* found = nullptr;
  for (wxWindow* window : wxTopLevelWindows)
    if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->IsShownOnScreen()) found = dialog;
  return found;
}

// Waits until a dialog of class T shows and is laid out; null when none did.
template <class T>
T* WaitForDialog() {
  T* dialog = nullptr;
  gui::UiWaitFor([&dialog] {
    dialog = ShownDialog<T>();
    return dialog != nullptr;
  });
  return dialog;
}

// Whether no dialog of class T is shown any more.
template <class T>
bool WaitUntilGone() {
  return gui::UiWaitFor([] { return ShownDialog<T>() == nullptr; });
}

}  // namespace commandstest
