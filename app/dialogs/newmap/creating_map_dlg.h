#pragma once
// The Creating Map dialog: a modeless window that shows the address of the
// new map while the engine makes it, and offers Cancel. While it exists its
// parent (the New Map dialog) is disabled. Cancel, Escape and its close
// only disable the Cancel button and set `cancelled`; the dialog stays up
// until the construction returns, and then it is destroyed (its parent is
// enabled again and the object goes with its window).
#include <wx/dialog.h>

class wxButton;
class wxStaticText;

namespace creatingdlg {
enum : int { kTemplate = 145, kAddress = 1201 };
}  // namespace creatingdlg

class CCreatingMapDlg : public wxDialog {
 public:
  explicit CCreatingMapDlg(const wxString& address);

  // Creates and shows the window, disabling `parent`.
  bool Create(wxWindow* parent);
  bool Destroy() override;
  bool TransferDataToWindow() override;

  void Cancel();

  wxString url;
  int cancelled = 0;

 private:
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCloseEvent& event);

  wxWindow* disabledParent_ = nullptr;
  wxButton* cancelButton_ = nullptr;
  wxStaticText* addressControl_ = nullptr;
};
