/*
 * Lets the user pick a first and a second label for each group of object types, or one pair for
 * all types. The dialog edits working_, its own copy of the map's label set: picks gather in
 * groups_ or in allFirst_ and allSecond_, StoreChoices writes them into a set, and Apply copies
 * working_ to the map and tells the views. The Apply button doubles as the record of changes not
 * yet applied, so a handler that makes one must enable it. Loading defaults replaces working_ and
 * rebuilds everything shown from it.
 */
#include "dialogs/labels/labels_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdint>

#include "dialogs/dialog_places.h"
#include "dialogs/map_dialog_host.h"
#include "document/defaults_files.h"
#include "model/site.h"
#include "dialogs/dialog_buttons.h"
#include "platform/label_mnemonic.h"
#include "res/explore_texts.h"
#include "services/engine_services.h"
#include "types/object_types.h"

namespace {

// The group rows, in their order.
struct GroupRow {
  int text;
  uint16_t code;
};
constexpr GroupRow kGroupRows[] = {
    {txt::kGroupPages, 0x0300},    {txt::kGroupImages, 0x0400}, {txt::kGroupGateways, 0x0500},
    {txt::kGroupInternet, 0x0200}, {txt::kGroupOther, 0x0600},  {txt::kGroupRoutes, 0x0100},
};

// The selector's number itself travels in the client data pointer. It points at no memory, so
// there is nothing to free and it must never be dereferenced.
void* AsClientData(uint32_t selector) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(selector));
}

// Undoes AsClientData; the index must be that of an existing entry, so callers rule out
// wxNOT_FOUND first.
uint32_t SelectorOf(wxChoice* list, int index) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(list->GetClientData(index)));
}

}  // namespace

// The order here is the order of the entries in both lists. FillChoices leaves out the selectors a
// group does not allow, so a list index is no index into this table.
const std::vector<LabelChoice>& LabelChoices() {
  static const std::vector<LabelChoice> choices = {
      {kLabelName, txt::kSelectorName},
      {kLabelFullUrl, txt::kSelectorFullUrl},
      {kLabelMimeType, txt::kSelectorMimeType},
      {kLabelLinkUrl, txt::kSelectorLinkUrl},
      {kLabelFullPath, txt::kSelectorFullPath},
      {kLabelTitle, txt::kSelectorTitle},
      {kLabelHyperlinkText, txt::kSelectorHyperlinkText},
      {kLabelModificationDate, txt::kSelectorModificationDate},
      {kLabelSize, txt::kSelectorSize},
      {kLabelLoadSize, txt::kSelectorLoadSize},
      {kLabelFirstHeading, txt::kSelectorFirstHeading},
      {kLabelAltString, txt::kSelectorAltString},
      {kLabelMethod, txt::kSelectorMethod},
      {kLabelLanguage, txt::kSelectorLanguage},
      {kLabelRealUrl, txt::kSelectorRealUrl},
      {kLabelCorresponding, txt::kSelectorCorresponding},
  };
  return choices;
}

CLabelsDlg::CLabelsDlg(SITE& site, CMapDialogHost* host, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, txt::Get(txt::kLabelsCaption)), site_(site), host_(host) {
  // Picks are made against this copy, so cancelling leaves the map's label set as the last Apply
  // left it.
  working_.Copy(site.LabelSet);

  // The controls in the template's order, which is the Tab order.
  allTypesBox_ = new wxCheckBox(this, labelsdlg::kAllTypes, txt::Get(txt::kAllObjectTypes));
  auto* groupLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kObjectTypeLabel));
  groupList_ = new wxListBox(this, labelsdlg::kGroups, wxDefaultPosition, wxDefaultSize, 0,
                             nullptr, wxLB_SINGLE);
  auto* firstLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kFirstChoiceLabel));
  firstChoice_ = new wxChoice(this, labelsdlg::kFirstChoice);
  auto* secondLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kSecondChoiceLabel));
  secondChoice_ = new wxChoice(this, labelsdlg::kSecondChoice);
  auto* ok = NewDialogButton(this, wxID_OK, txt::Get(txt::kOk));
  auto* cancel = NewDialogButton(this, wxID_CANCEL, txt::Get(txt::kCancel));
  applyButton_ = new wxButton(this, labelsdlg::kApply, txt::Get(txt::kApply));
  auto* load = new wxButton(this, labelsdlg::kLoadDefault, txt::Get(txt::kLoadDefault));
  auto* save = new wxButton(this, labelsdlg::kSaveAsDefault, txt::Get(txt::kSaveAsDefault));
  auto* help = new wxButton(this, labelsdlg::kHelp, txt::Get(txt::kHelp));
  help->Disable();  // the program has no help viewer
  ok->SetDefault();
  LinkLabelMnemonic(groupLabel, groupList_);
  LinkLabelMnemonic(firstLabel, firstChoice_);
  LinkLabelMnemonic(secondLabel, secondChoice_);

  // Six rows without a scroll bar, and lists wide enough for every name.
  for (const GroupRow& row : kGroupRows) groupList_->Append(txt::Get(row.text));
  // Measured over every label name, not just those of the first group shown, so that the lists
  // need not grow when another group offers longer names.
  int widest = 0;
  for (const LabelChoice& choice : LabelChoices())
    widest = std::max(widest, GetTextExtent(txt::Get(choice.text)).x);
  const int listWidth = widest + FromDIP(48);
  // GTK's rows are the text's height and a padding of about 4 pixels
  // above and below it.
  const int rowHeight = GetCharHeight() + FromDIP(6);
  groupList_->SetMinSize(wxSize(listWidth, rowHeight * int(std::size(kGroupRows)) + FromDIP(6)));
  firstChoice_->SetMinSize(wxSize(listWidth, -1));
  secondChoice_->SetMinSize(wxSize(listWidth, -1));

  const int gap = FromDIP(4);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(allTypesBox_, 0, wxBOTTOM, 2 * gap);
  left->Add(groupLabel);
  left->Add(groupList_, 0, wxEXPAND | wxTOP | wxBOTTOM, gap);
  left->Add(firstLabel, 0, wxTOP, gap);
  left->Add(firstChoice_, 0, wxEXPAND | wxTOP | wxBOTTOM, gap);
  left->Add(secondLabel, 0, wxTOP, gap);
  left->Add(secondChoice_, 0, wxEXPAND | wxTOP, gap);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  for (wxButton* button : {ok, cancel, applyButton_, load, save, help})
    buttons->Add(button, 0, wxEXPAND | wxBOTTOM, gap + gap / 2);
  auto* whole = new wxBoxSizer(wxHORIZONTAL);
  whole->Add(left, 1, wxALL, FromDIP(10));
  whole->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
  SetSizerAndFit(whole);
  CentreOnParent();

  Bind(wxEVT_INIT_DIALOG, &CLabelsDlg::OnInitDialog, this);
  Bind(wxEVT_CHECKBOX, &CLabelsDlg::OnAllTypes, this, labelsdlg::kAllTypes);
  Bind(wxEVT_LISTBOX, &CLabelsDlg::OnGroupSelected, this, labelsdlg::kGroups);
  Bind(wxEVT_CHOICE, &CLabelsDlg::OnChoice, this, labelsdlg::kFirstChoice);
  Bind(wxEVT_CHOICE, &CLabelsDlg::OnChoice, this, labelsdlg::kSecondChoice);
  Bind(wxEVT_BUTTON, &CLabelsDlg::OnApply, this, labelsdlg::kApply);
  Bind(wxEVT_BUTTON, &CLabelsDlg::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CLabelsDlg::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_BUTTON, &CLabelsDlg::OnSaveAsDefault, this, labelsdlg::kSaveAsDefault);
  Bind(wxEVT_BUTTON, &CLabelsDlg::OnLoadDefault, this, labelsdlg::kLoadDefault);
}

// The controls are filled first and Apply is disabled afterwards, as nothing has been changed yet.
void CLabelsDlg::OnInitDialog(wxInitDialogEvent&) {
  RefreshFromSet();
  applyButton_->Disable();
  RestoreWindowPlace(this, kOptLabelDialog);
  allTypesBox_->SetFocus();
}

// Both lists get the same entries, those whose selector bit is in the mask. For a single group the
// mask comes from AllowedLabelsOfType; an answer other than 0 clears it, which leaves both lists
// empty. For all types the code is not used.
void CLabelsDlg::FillChoices(uint16_t code, bool allTypes) {
  uint32_t mask = kAllTypesLabelMask;
  if (!allTypes && AllowedLabelsOfType(code, mask) != 0) mask = 0;
  firstChoice_->Clear();
  secondChoice_->Clear();
  for (const LabelChoice& choice : LabelChoices()) {
    if (!(mask & choice.selector)) continue;
    firstChoice_->Append(txt::Get(choice.text), AsClientData(choice.selector));
    secondChoice_->Append(txt::Get(choice.text), AsClientData(choice.selector));
  }
}

// A selector the list does not offer leaves the list with no selection. The pair held for the
// group is not touched by that, so such a label stays unless the user picks another one.
void CLabelsDlg::SelectChoice(wxChoice* list, uint32_t selector) {
  int found = wxNOT_FOUND;
  for (unsigned i = 0; i < list->GetCount() && found == wxNOT_FOUND; ++i)
    if (SelectorOf(list, static_cast<int>(i)) == selector) found = static_cast<int>(i);
  list->SetSelection(found);
}

// Rebuilds the groups and the controls from working_, dropping picks not yet stored. Chosen and
// stored pairs start out equal, which is how StoreChoices later tells that a group was left alone.
// The groups are pushed in the order of the list's rows, so a row number serves as index into
// groups_.
void CLabelsDlg::RefreshFromSet() {
  groups_.clear();
  for (const GroupRow& row : kGroupRows) {
    Group group;
    group.code = row.code;
    group.text = row.text;
    working_.GetLabels(row.code, &group.storedFirst, &group.storedSecond);
    group.chosenFirst = group.storedFirst;
    group.chosenSecond = group.storedSecond;
    groups_.push_back(group);
  }
  allTypes_ = working_.bSameForAll != 0;
  allTypesBox_->SetValue(allTypes_);
  selectedRow_ = 0;
  groupList_->SetSelection(0);
  groupList_->Enable(!allTypes_);
  ShowRowChoices();
  // Has to follow ShowRowChoices, which has just filled the lists for the first group; the pair
  // for all types replaces that.
  if (allTypes_) SwitchAllTypes();
}

void CLabelsDlg::ShowRowChoices() {
  if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(groups_.size())) return;
  const Group& group = groups_[static_cast<size_t>(selectedRow_)];
  FillChoices(group.code, false);
  SelectChoice(firstChoice_, group.chosenFirst);
  SelectChoice(secondChoice_, group.chosenSecond);
}

// The pair is read from working_ each time, so a pick made for all types and not yet stored is
// replaced when the box is cleared and checked again. Picks made for single groups live in groups_
// and outlast the switch.
void CLabelsDlg::SwitchAllTypes() {
  FillChoices(0, true);
  allFirst_ = working_.DefaultPrimary;
  allSecond_ = working_.DefaultSecondary;
  SelectChoice(firstChoice_, allFirst_);
  SelectChoice(secondChoice_, allSecond_);
}

void CLabelsDlg::OnAllTypes(wxCommandEvent&) {
  allTypes_ = allTypesBox_->GetValue();
  groupList_->Enable(!allTypes_);
  applyButton_->Enable();
  if (allTypes_) {
    SwitchAllTypes();
  } else {
    ShowRowChoices();
  }
}

// Nothing needs saving for the row being left, as OnChoice has already put each pick into its
// group.
void CLabelsDlg::OnGroupSelected(wxCommandEvent&) {
  const int row = groupList_->GetSelection();
  if (row == wxNOT_FOUND) return;
  selectedRow_ = row;
  ShowRowChoices();
}

// Serves both lists; the event's id tells which one changed. The pick goes to the pair for all
// types or to the selected group, depending on the mode, and reaches working_ only through
// StoreChoices.
void CLabelsDlg::OnChoice(wxCommandEvent& event) {
  auto* list = event.GetId() == labelsdlg::kFirstChoice ? firstChoice_ : secondChoice_;
  const int index = list->GetSelection();
  applyButton_->Enable();
  if (index == wxNOT_FOUND) return;
  const uint32_t selector = SelectorOf(list, index);
  const bool first = list == firstChoice_;
  if (allTypes_) {
    (first ? allFirst_ : allSecond_) = selector;
  } else if (selectedRow_ >= 0 && selectedRow_ < static_cast<int>(groups_.size())) {
    Group& group = groups_[static_cast<size_t>(selectedRow_)];
    (first ? group.chosenFirst : group.chosenSecond) = selector;
  }
}

void CLabelsDlg::StoreChoices(CLabelSet& set) {
  site_.bModified = 1;
  // In this mode only the common pair is written. Groups with changed picks keep them pending, and
  // they are stored if the box is cleared before a later store.
  if (allTypes_) {
    set.bSameForAll = 1;
    set.DefaultPrimary = allFirst_;
    set.DefaultSecondary = allSecond_;
    return;
  }
  // Only the groups whose pair the user changed; the others keep the
  // labels of each of their types.
  for (Group& group : groups_) {
    // One changed label is enough to write both. If a group was stored with name and title and the
    // user picks size as the second, name and size are written; the stored pair then becomes the
    // same, so the next call skips this group.
    if (group.chosenFirst == group.storedFirst && group.chosenSecond == group.storedSecond)
      continue;
    set.SetLabels(group.code, group.chosenFirst, group.chosenSecond, true);
    group.storedFirst = group.chosenFirst;
    group.storedSecond = group.chosenSecond;
  }
  set.bSameForAll = 0;
}

// With the button disabled this does nothing, so OK without a change neither writes the map's
// labels nor redraws its views. The copy comes before the view updates so that the views find the
// new labels. Without a host the labels are still stored, but no view is told.
void CLabelsDlg::Apply() {
  if (!applyButton_->IsThisEnabled()) return;
  StoreChoices(working_);
  site_.LabelSet.Copy(working_);
  if (host_) {
    host_->UpdateViews(maphint::kLabelsChanged, nullptr);
    host_->UpdateLinkedViews(maphint::kLabelsChanged, nullptr);
  }
  DisableKeepingFocus(applyButton_, FindWindow(wxID_OK));
}

void CLabelsDlg::OnApply(wxCommandEvent&) { Apply(); }

// Apply must come before EndModal, while the controls still hold the state it asks for.
void CLabelsDlg::OnOk(wxCommandEvent&) {
  Apply();
  SavePosition();
  EndModal(wxID_OK);
}

void CLabelsDlg::OnCancel(wxCommandEvent&) {
  SavePosition();
  EndModal(wxID_CANCEL);
}

// The picks go into working_ but not to the map, and the Apply button is left as it is. Picks that
// enabled it therefore still reach the map with the next Apply or OK.
void CLabelsDlg::OnSaveAsDefault(wxCommandEvent&) {
  StoreChoices(working_);
  SaveDefaultLabels(working_, this);
}

// When loading answers false, the controls and pending picks stay as they are. Otherwise the
// loaded labels are already in working_ and each group counts as unchanged, yet Apply still brings
// them to the map because it copies the whole set.
void CLabelsDlg::OnLoadDefault(wxCommandEvent&) {
  if (!LoadDefaultLabelsForDialog(working_, this)) return;
  RefreshFromSet();
  applyButton_->Enable();
}

// Called on OK and on Cancel alike, under the same key that OnInitDialog restores from.
void CLabelsDlg::SavePosition() { SaveWindowPlace(this, kOptLabelDialog); }
