#pragma once
// The Verify Links dialog: which links of the map to verify, those that stay
// on the site, those to other sites, or both. It opens with the choice kept
// in settings 19 (on-site) and 20 (off-site) and keeps a new choice there
// only when the user presses Verify; Cancel changes nothing. The Quillmarks
// box is there but disabled (the program keeps no quillmarks).
#include <wx/dialog.h>

class wxCheckBox;

namespace verifydlg {
// The controls of the dialog, by their ids.
enum : int {
  kOffSite = 1051,
  kQuillmarks = 1052,
  kOnSite = 1132,
  kHelp = wxID_HELP,  // the Help button (57669), under wx's stock id
};
}  // namespace verifydlg

class CVerifyLinksDlg : public wxDialog {
 public:
  explicit CVerifyLinksDlg(wxWindow* parent);

  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  // The check boxes' values (0 or 1), as last exchanged with the controls.
  int quillmarks = 0;
  int offSite = 0;
  int onSite = 0;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);

  wxCheckBox* onSiteBox_ = nullptr;
  wxCheckBox* offSiteBox_ = nullptr;
  wxCheckBox* quillmarksBox_ = nullptr;
};
