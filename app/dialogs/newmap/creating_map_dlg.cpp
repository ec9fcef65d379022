/*
 * Shows a modeless progress window whose Cancel only records a request. The constructor stores the
 * address, Create builds the window and disables the parent, and Destroy gives the parent back.
 * The button, Escape and the close box all lead to Cancel(), which sets a flag that whoever runs
 * the work has to read, so events must be processed meanwhile for a click to count.
 */
#include "dialogs/newmap/creating_map_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/dialog_buttons.h"

CCreatingMapDlg::CCreatingMapDlg(const wxString& address) : url(address) {}

bool CCreatingMapDlg::Create(wxWindow* parent) {
  // A caption without a system menu.
  if (!wxDialog::Create(parent, wxID_ANY, "Creating Map...", wxDefaultPosition, wxDefaultSize,
                        wxCAPTION))
    return false;
  const int width = ConvertDialogToPixels(wxSize(165, 0)).x;
  auto* heading = new wxStaticText(this, wxID_ANY, "Creating New Map for:", wxDefaultPosition,
                                   wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
  // Fixed at 165 dialog units: a long address is shortened in the middle instead of widening the
  // dialog.
  addressControl_ = new wxStaticText(this, creatingdlg::kAddress, "<URL goes here>",
                                     wxDefaultPosition, wxSize(width, -1),
                                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE |
                                         wxST_ELLIPSIZE_MIDDLE);
  auto* wait = new wxStaticText(this, wxID_ANY, "Please Wait...", wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL);
  cancelButton_ = NewDialogButton(this, wxID_CANCEL, "&Cancel");

  const int gap = FromDIP(4);
  auto* whole = new wxBoxSizer(wxVERTICAL);
  whole->Add(heading, 0, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
  whole->Add(addressControl_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
  whole->Add(wait, 0, wxALIGN_CENTRE_HORIZONTAL | wxTOP, 2 * gap);
  whole->Add(cancelButton_, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, FromDIP(10));
  SetSizerAndFit(whole);
  CentreOnParent();

  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
  Bind(wxEVT_CHAR_HOOK, &CCreatingMapDlg::OnCharHook, this);
  Bind(wxEVT_CLOSE_WINDOW, &CCreatingMapDlg::OnClose, this);

  TransferDataToWindow();
  // Remembered only if it was enabled, so Destroy does not enable a window that something else had
  // disabled.
  if (parent && parent->IsEnabled()) {
    parent->Disable();
    disabledParent_ = parent;
  }
  Show();
  cancelButton_->SetFocus();
  return true;
}

// Enables the parent before this window goes, so the parent can be activated next. Clearing the
// pointer keeps a second call from enabling it again.
bool CCreatingMapDlg::Destroy() {
  if (disabledParent_) {
    disabledParent_->Enable();
    disabledParent_ = nullptr;
  }
  return wxDialog::Destroy();
}

bool CCreatingMapDlg::TransferDataToWindow() {
  if (addressControl_) addressControl_->SetLabelText(url);  // an "&" is shown as it is
  return true;
}

void CCreatingMapDlg::Cancel() {
  cancelled = 1;
  if (cancelButton_ && cancelButton_->IsEnabled()) cancelButton_->Disable();
}

void CCreatingMapDlg::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    Cancel();
    // Not skipped, so wxDialog does not also act on Escape; other keys go on to their usual
    // handling.
    return;
  }
  event.Skip();
}

void CCreatingMapDlg::OnClose(wxCloseEvent& event) {
  // The veto tells the caller of Close that the window stays. It is asked for only when allowed,
  // as wx does not permit it on a forced close.
  if (event.CanVeto()) event.Veto();
  Cancel();
}
