#pragma once
// The Search dialog (dialog 158): one criterion (Basic) or two combined
// with And or Or (Advanced), and where to search. Search runs the
// Searching dialog and closes with wxID_OK, handing over what it found
// (possibly nothing); Cancel closes with wxID_CANCEL. The last criteria,
// scope, mode and And/Or are remembered for the rest of the run and shown
// again the next time.
//
//   CSearchDlg dialog(document, mainFrame);
//   if (dialog.ShowModal() == wxID_OK) results = dialog.TakeResults();
#include <wx/dialog.h>

#include <cstdint>
#include <memory>

#include "controls/dialog_expander.h"
#include "dialogs/search/control_group.h"
#include "dialogs/search/search_criterion_row.h"
#include "model/map_objects.h"

class CSearchDocument;
class wxChoice;

// What the Search button remembers for the next opening (process-wide).
struct RememberedSearch {
  std::unique_ptr<CSearchCriterion> first;   // none: the default criterion
  std::unique_ptr<CSearchCriterion> second;
  uint32_t scope = 1;
  bool advanced = false;
  uint32_t combine = 1;  // Or
};
RememberedSearch& TheRememberedSearch();
// Back to the state of a new run.
void ForgetRememberedSearch();

class CSearchDlg : public wxDialog {
 public:
  enum ControlId {
    kScope = 1045,
    kCombine = 1046,
    kType1 = 1040, kField1 = 1041, kModifier1 = 1042, kValue1 = 1043, kTruth1 = 1060,
    kMatchCase1 = 1044, kModifierLabel1 = 1130, kTextLabel1 = 1120, kValueLabel1 = 1199,
    kType2 = 1047, kField2 = 1048, kModifier2 = 1049, kValue2 = 1050, kTruth2 = 1061,
    kMatchCase2 = 1051, kModifierLabel2 = 1131, kTextLabel2 = 1121, kValueLabel2 = 1122,
    kTypeLabel = 1129, kFieldLabel = 1128,
    kMarker = 1107,
  };
  // The mode button (57670) and Help (57669) travel under the program's
  // wx ids of those numbers.
  static int ModeButtonId();
  static int HelpButtonId();

  CSearchDlg(CSearchDocument& document, wxWindow* parent);
  ~CSearchDlg() override;

  // Shows the remembered state, then runs the dialog.
  int ShowModal() override;

  // What the last search found (empty when nothing); the caller owns it.
  std::unique_ptr<ObjectList> TakeResults() { return std::move(results_); }

  bool IsAdvanced() const { return expander_.IsExpanded(); }
  CSearchCriterionRow& Row(int index) { return index == 0 ? first_ : second_; }

 private:
  void Build();
  void OnInitDialog();
  void OnModeButton(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  // Switches between Basic and Advanced.
  void ToggleAdvanced();
  void ValidateWithFocus();

  CSearchDocument& document_;
  std::unique_ptr<ObjectList> results_;
  CSearchCriterionRow first_;
  CSearchCriterionRow second_;
  CControlGroup secondRowGroup_;
  CControlGroup buttonGroup_;
  CDialogExpander expander_;
  wxChoice* scope_ = nullptr;
  wxChoice* combine_ = nullptr;
};
