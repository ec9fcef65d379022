#pragma once
// What the tests of the new-map and verify dialogs share: a document that
// takes a new map as the map document does, a run of a modal dialog started
// on the user-interface thread, dialogs found by their titles as the user
// sees them, their controls, and keys and clicks of the user's.
//
// Dialogs are touched on the user-interface thread only (OnUi); a dialog
// found here lives until its modal run ends.
#include <wx/dialog.h>
#include <wx/string.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "dialogs/newmap/new_map_document.h"
#include "gui_app.h"
#include "model/site.h"

namespace dlgtest {

// Takes the new map, its server record and its title.
class StandInDocument final : public CNewMapDocument {
 public:
  ~StandInDocument() override;
  void AdoptNewMap(std::unique_ptr<SITE> map, std::unique_ptr<SERVER> server) override;
  void SetNewMapTitle(const wxString& text) override { title = text; }

  // Drops the map (UI thread).
  void Clear();

  std::unique_ptr<SERVER> server;  // destroyed after the map
  std::unique_ptr<SITE> map;
  wxString title;
  int adopted = 0;
};

// Runs `run` on the user-interface thread without waiting (it shows a modal
// dialog and answers its result). The destructor waits for the run to end;
// a dialog still open then is cancelled.
class ModalRun {
 public:
  explicit ModalRun(std::function<int()> run);
  ~ModalRun();
  ModalRun(const ModalRun&) = delete;
  ModalRun& operator=(const ModalRun&) = delete;

  bool Done() const { return done_->load(); }
  // Waits until the run ended; false when it did not.
  bool WaitDone(std::chrono::milliseconds limit = std::chrono::seconds(30));
  int Result() const { return result_->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> done_;
  std::shared_ptr<std::atomic<int>> result_;
};

// The shown dialog titled `title`, once it is shown and mapped on the X
// server; null when none comes.
wxDialog* WaitForDialog(const wxString& title,
                        std::chrono::milliseconds limit = std::chrono::seconds(30));
// Whether a dialog titled `title` is shown (UI thread or not).
bool DialogShown(const wxString& title);
// The control `id` of `dialog`.
wxWindow* Control(wxDialog* dialog, int id);
// A control's state.
wxString TextOf(wxDialog* dialog, int id);
bool IsEnabled(wxDialog* dialog, int id);
bool IsChecked(wxDialog* dialog, int id);
// The id of the dialog's default button (wxID_NONE when none).
int DefaultButtonOf(wxDialog* dialog);
// The size of the dialog's window as the X server shows it.
wxSize ShownSize(wxDialog* dialog);
// Waits until the X server shows the whole of control `id` of `dialog`.
bool WaitUntilShownWhole(wxDialog* dialog, int id);
// The id of the focused control.
int FocusedId();

// Input as the user gives it, from the test thread: a key of X keysym
// `name` ("Return", "Escape", "Tab") to the focused window; a click on a
// control; a text typed into an edit after selecting what it held.
void Tap(const char* name);
void ClickControl(wxDialog* dialog, int id);
void TypeInto(wxDialog* dialog, int id, const std::string& text);

// The settings the dialogs read and write (UI thread).
std::string TextSetting(int id);
int IntSetting(int id);
void SetSetting(int id, const std::string& text);
void SetSetting(int id, int value);

// A file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace dlgtest
