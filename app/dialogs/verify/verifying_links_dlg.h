#pragma once
// The Verifying Links dialog: runs the verification of a map's links on the
// user-interface thread once it is shown, counts the links walked, and lets
// the user stop. The verification runs under a busy state whose pump is the
// dialog's own (its window as the busy state's dialog, so the dialog keeps
// its input), so a Cancel while a link's target is requested gives that
// request up at the fetch layer's next wait slice.
//
// Cancel, Escape and the window's close box only disable the Cancel button;
// the verification sees that at its next progress call and ends, and the
// dialog closes itself when the engine returns.
#include <wx/dialog.h>

#include <chrono>
#include <cstdint>

#include "fetch/http_fetch.h"

class wxButton;
class wxStaticText;
struct SITE;

namespace verifyingdlg {
enum : int { kCount = 1133 };
}  // namespace verifyingdlg

class CVerifyingLinksDlg : public wxDialog {
 public:
  CVerifyingLinksDlg(SITE& map, wxWindow* parent);

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  // The progress callback handed to the engine (context: the dialog): shows
  // the count, answers 2 to go on or 3 once Cancel is disabled (0 outside
  // state 1), and lets the pending events run.
  static int VerifyProgress(void* context, int state, uint32_t done, uint32_t total);
  // The busy state's pump: the busy pump, then the continue flag is cleared
  // once Cancel is disabled. A cancel that reached the busy state another
  // way (its gate: Escape, a close) disables Cancel too.
  static int VerifyingPump(PumpDescriptor* descriptor);

  // Set by the caller from the Verify Links dialog before the dialog runs.
  int offSite = 0;
  int onSite = 0;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void RunVerification();
  void OnCancel();
  // The dialog's pump: the busy state's, and between two of them the
  // events that wait.
  void Pump();
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCloseEvent& event);

  SITE& map_;
  wxButton* cancelButton_ = nullptr;
  wxStaticText* countControl_ = nullptr;
  wxString countText_;
  PumpDescriptor descriptor_;
  std::chrono::steady_clock::time_point countShown_{};
  std::chrono::steady_clock::time_point fullPump_{};
  bool running_ = false;
};
