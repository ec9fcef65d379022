#pragma once
// The program options sheet: where the user sets the browser (option 25
// "DefaultBrowser") and whether the map window follows it (option 26
// "SynchronizeBrowser"). One page, "Browser"; OK, Cancel and Apply (Apply
// is available once something changed). Options change at OK or Apply and
// reach the settings file at exit; Cancel changes nothing. The browser
// field shows the program only (not its arguments); a field left as shown
// is not written, so an empty option keeps following the desktop's
// default and a stored command keeps its arguments.
#include <wx/panel.h>
#include <wx/propdlg.h>

class wxCheckBox;
class wxTextCtrl;

class CBrowserPage final : public wxPanel {
 public:
  enum ControlId : int {
    kSynchronize = 1051,
    kBrowserLabel = 1195,
    kBrowse = 1196,
    kBrowser = 1197,
  };
  explicit CBrowserPage(wxWindow* parent);

  // Fills the fields from the options and shows them.
  void OnInitDialog();
  // Takes the controls' values and sets the options.
  void OnOK();
  bool IsModified() const { return modified_; }

  int synchronize = 0;
  wxString browser;

 private:
  void UpdateData(bool fromControls);
  void SetModified(bool modified);
  void OnBrowse(wxCommandEvent& event);

  wxCheckBox* synchronizeBox_;
  wxTextCtrl* browserEdit_;
  bool modified_ = false;
};

class CProgramOptionsSheet final : public wxPropertySheetDialog {
 public:
  CProgramOptionsSheet(int captionId, wxWindow* parent, int firstPage);

  CBrowserPage* browserPage;

  // Enables Apply while the page holds a change.
  void PageModified(bool modified);

 private:
  void OnOk(wxCommandEvent& event);
  void OnApply(wxCommandEvent& event);
};

// Command 32843: the sheet, captioned "Browser Configuration", modal over
// `parent`.
void ShowProgramOptions(wxWindow* parent);
