#pragma once
// The Display Options dialog (template 151, "Display Options"): what the
// map tree shows. It edits a copy of the map's display filter through the
// nine categories of its check list and a few general choices, and the
// map's two display bytes (links as link icons, allow expansion). Apply
// (and OK when Apply is enabled) copies the filter into the map, tells the
// views (hint 14 to the opener's document, hint 4 to its linked document)
// and refreshes the opener's tree.
//
// Load Default reads "ovdis.qfg" into the working filter and sets the
// map's two display bytes at once; Save As Default stores the dialog into
// the working filter (which marks the map modified and sets the two bytes)
// and writes it. Cancel applies nothing, but keeps bytes those two set.
#include <wx/dialog.h>

#include "dialogs/display/display_settings.h"
#include "document/defaults_files.h"
#include "filters/type_flag_set.h"

class CMapDialogHost;
class CODCheckBoxListBox;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticBox;
struct SITE;

// The controls of template 151.
namespace displaydlg {
enum : int {
  kApply = 3,
  kCategories = 1062,
  kShowAll = 1169,
  kShowOnly = 1170,
  kSelectAll = 1115,
  kClearAll = 1116,
  kShowRoutes = 1051,
  kWithinPage = 1156,
  kAllowExpansion = 1157,
  kDisplayAs = 1188,
  kLinkIcons = 1145,
  kObjectIcons = 1146,
  kSaveAsDefault = 1174,
  kLoadDefault = 1175,
  kHelp = wxID_HELP,  // command 57669 (WxIdOf)
};
}  // namespace displaydlg

class CDisplayOptionsDlg : public wxDialog {
 public:
  // `site` is the map whose display is edited (for a results window, its
  // source map); `host` the view that opened the dialog.
  CDisplayOptionsDlg(SITE& site, CMapDialogHost* host, wxWindow* parent);

  // What the dialog shows of `filter` and the two display bytes.
  static DisplayOptionsState LoadSettings(const CTypeFlagSet& filter, const DisplayBytes& bytes);
  // `state` into `filter` and the two bytes; see display_settings.h for
  // what is kept.
  static void StoreSettings(const DisplayOptionsState& state, CTypeFlagSet& filter,
                            DisplayBytes& bytes);

  const CDisplayFilter& WorkingFilter() const { return working_; }
  // The state the controls show now.
  DisplayOptionsState ShownState() const;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  // Loads the controls from the working filter and the map's bytes.
  void LoadDialog();
  void ShowState(const DisplayOptionsState& state);
  void EnableDependants();
  // The controls into the working filter and the map's two bytes.
  void StoreDialog();
  void Apply();
  void EnableApply() ;
  void OnApply(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnShowAll(wxCommandEvent& event);
  void OnShowRoutes(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);
  void OnClearAll(wxCommandEvent& event);
  void OnSaveAsDefault(wxCommandEvent& event);
  void OnLoadDefault(wxCommandEvent& event);

  SITE& site_;
  CMapDialogHost* host_;
  CDisplayFilter working_;

  wxCheckBox* showAllBox_ = nullptr;
  CODCheckBoxListBox* categories_ = nullptr;
  wxButton* selectAll_ = nullptr;
  wxButton* clearAll_ = nullptr;
  wxCheckBox* showRoutesBox_ = nullptr;
  wxCheckBox* withinPageBox_ = nullptr;
  wxCheckBox* allowExpansionBox_ = nullptr;
  wxStaticBox* displayAsBox_ = nullptr;
  wxRadioButton* linkIcons_ = nullptr;
  wxRadioButton* objectIcons_ = nullptr;
  wxButton* applyButton_ = nullptr;
};
