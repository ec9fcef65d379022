#pragma once
// The Labels dialog (template 152, "Labels"): for each group of object
// types, the field that labels the map tree's items (first choice) and the
// one used when the first gives nothing (second choice), or one pair for
// all types. It works on a copy of the map's label set; Apply (and OK when
// Apply is enabled) copies it into the map and tells the views (hint 14 to
// the opener's document and to its linked document).
//
// Apply stores only what the user changed: a group's pair goes into the
// set (for every type of the group) only when it differs from the pair the
// group had when last shown or stored, so types the user never touched
// keep their own labels.
//
// Load Default reads "ovlbl.qfg" into the working copy (the map changes
// only on Apply); Save As Default stores the choices into the working copy
// and writes it. The dialog opens where it was last closed (setting 18),
// kept on the screen.
#include <wx/dialog.h>

#include <cstdint>
#include <vector>

#include "filters/label_set.h"

class CMapDialogHost;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
struct SITE;

// The controls of template 152.
namespace labelsdlg {
enum : int {
  kAllTypes = 1044,
  kGroups = 1062,
  kFirstChoice = 1064,
  kSecondChoice = 1065,
  kApply = 1134,
  kSaveAsDefault = 1174,
  kLoadDefault = 1175,
  kHelp = wxID_HELP,  // command 57669 (WxIdOf)
};
}  // namespace labelsdlg

// A label field the dialog offers: its selector and the text id of its name.
struct LabelChoice {
  uint32_t selector;
  int text;
};
// Every field the dialog offers, in its order.
const std::vector<LabelChoice>& LabelChoices();
// The mask of fields offered when one pair serves all types.
constexpr uint32_t kAllTypesLabelMask = 0x10003FF;

class CLabelsDlg : public wxDialog {
 public:
  // The group rows: group code, the pair the set had (stored) and the pair
  // the user chose.
  struct Group {
    uint16_t code = 0;
    int text = 0;
    uint32_t storedFirst = 0, storedSecond = 0;
    uint32_t chosenFirst = 0, chosenSecond = 0;
  };

  // `site` is the map whose labels are edited (for a results window, its
  // source map); `host` the view that opened the dialog.
  CLabelsDlg(SITE& site, CMapDialogHost* host, wxWindow* parent);

  const CLabelSet& WorkingSet() const { return working_; }
  const std::vector<Group>& Groups() const { return groups_; }

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void FillChoices(uint16_t code, bool allTypes);
  void RefreshFromSet();
  void ShowRowChoices();
  void SelectChoice(wxChoice* list, uint32_t selector);
  void SwitchAllTypes();
  void OnAllTypes(wxCommandEvent& event);
  void OnGroupSelected(wxCommandEvent& event);
  void OnChoice(wxCommandEvent& event);
  void StoreChoices(CLabelSet& set);
  void Apply();
  void OnApply(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnSaveAsDefault(wxCommandEvent& event);
  void OnLoadDefault(wxCommandEvent& event);
  void SavePosition();

  SITE& site_;
  CMapDialogHost* host_;
  CLabelSet working_;
  std::vector<Group> groups_;
  int selectedRow_ = -1;  // none at first
  uint32_t allFirst_ = 0, allSecond_ = 0;
  bool allTypes_ = false;

  wxCheckBox* allTypesBox_ = nullptr;
  wxListBox* groupList_ = nullptr;
  wxChoice* firstChoice_ = nullptr;
  wxChoice* secondChoice_ = nullptr;
  wxButton* applyButton_ = nullptr;
};
