#pragma once
// The Compare and Update dialog (template 182): the user picks two open
// maps of one site, the source (older, with the annotations) and the
// target (newer), and what to do: report the target's changed and new
// objects, report the source's orphaned ones, carry the source's
// annotations over to the target. OK checks the choice (same site, two
// maps, something to do) and closes with wxID_OK.
#include <wx/dialog.h>

#include <vector>

#include "dialogs/compare/compare_view.h"

class wxCheckBox;
class wxChoice;
class wxStaticText;

class CCompareUpdateDlg : public wxDialog {
 public:
  enum ControlId {
    kSource = 1064,
    kTarget = 1065,
    kReportChanged = 1051,
    kReportOrphaned = 1044,
    kUpdate = 1052,
    kSourceDate = 1182,
    kSourcePages = 1183,
    kSourceLinks = 1184,
    kTargetDate = 1185,
    kTargetPages = 1186,
    kTargetLinks = 1187,
  };
  static int HelpButtonId();

  // `windows`: the main frame's map windows in order.
  CCompareUpdateDlg(wxWindow* parent, std::vector<CompareWindow> windows);

  int ShowModal() override;

  // The choices, once the dialog ended with wxID_OK.
  CCompareView* sourceView = nullptr;
  CCompareView* targetView = nullptr;
  int update = 0;
  int reportChangedAndNew = 1;
  int reportOrphaned = 0;
  wxString sourceDate, sourceLinks, sourcePages;
  wxString targetDate, targetLinks, targetPages;

  // A map's creation time as the dialog shows it: "%m/%d/%y", empty when
  // unknown.
  static wxString DateText(int32_t creationTime);

 private:
  void OnInitDialog();
  void Fill();
  void OnSelectionChanged(bool source);
  void OnOK(wxCommandEvent& event);
  // Controls to fields (true) or fields to controls.
  void UpdateData(bool fromControls);
  void Tell(int stringId, long icon);

  std::vector<CompareWindow> windows_;
  wxChoice* source_ = nullptr;
  wxChoice* target_ = nullptr;
  wxCheckBox* updateBox_ = nullptr;
  wxCheckBox* changedBox_ = nullptr;
  wxCheckBox* orphanedBox_ = nullptr;
  wxStaticText* texts_[6] = {};
};
