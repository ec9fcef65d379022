/*
 * Translates between packed filter bits and a plain DisplayOptionsState, and between that state
 * and the controls. LoadSettings and StoreSettings do the first part without touching a control;
 * LoadDialog, ShownState and StoreDialog do the second. Filter edits collect in working_ until
 * Apply copies them to the map, while the two display bytes live in the map itself. The enabled
 * state of the Apply button is also the mark for pending changes: edits enable it, and OK applies
 * only while it is enabled.
 */
#include "dialogs/display/display_options_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "controls/owner_draw_item.h"
#include "controls/owner_draw_list.h"
#include "dialogs/dialog_places.h"
#include "dialogs/map_dialog_host.h"
#include "model/site.h"
#include "dialogs/dialog_buttons.h"
#include "platform/label_mnemonic.h"
#include "res/explore_texts.h"

namespace {

// Option byte 0.
constexpr uint8_t kShowEveryType = 0x01;
constexpr uint8_t kShowVisible = 0x02;
// Two bits give three cases for links. Without this bit links are judged by kind and type; with
// it, kLinksShown decides for all of them at once.
constexpr uint8_t kLinksByOneBit = 0x10;
constexpr uint8_t kLinksShown = 0x20;
// Option byte 1.
constexpr uint8_t kOptionWithinPage = 0x08;

// The category's first code speaks for the whole row, so a category whose types differ shows the
// state of that one type. A failed GetFlag reads as unchecked.
bool CategoryChecked(const CTypeFlagSet& filter, const DisplayCategory& category) {
  uint8_t value = 0;
  return filter.GetFlag(category.codes.front(), 0, &value) == 0 && value != 0;
}

void SetBit(uint8_t& byte, uint8_t bit, bool on) {
  byte = static_cast<uint8_t>(on ? (byte | bit) : (byte & ~bit));
}

}  // namespace

DisplayOptionsState CDisplayOptionsDlg::LoadSettings(const CTypeFlagSet& filter,
                                                     const DisplayBytes& bytes) {
  DisplayOptionsState state;
  for (size_t i = 0; i < kDisplayCategoryCount; ++i)
    state.checked[i] = CategoryChecked(filter, DisplayCategories()[i]);
  const uint8_t option0 = filter.Options[0];
  state.showAll = (option0 & kShowEveryType) && (option0 & kShowVisible);
  // False only when links are switched off as a whole: 0x10 gives false, while 0x30 (every link)
  // and 0x00 (judged one by one) both give true.
  state.showAlternateRoutes = !((option0 & kLinksByOneBit) && !(option0 & kLinksShown));
  state.withinPage = (filter.Options[1] & kOptionWithinPage) != 0;
  // The numbering is the reverse of the byte's: 0 means link icons and 1 means object icons. A
  // byte other than 1 reads as object icons.
  state.displayAs = bytes.linksAsIcons == 1 ? 0 : 1;
  state.allowExpansion = bytes.allowExpansion != 0;
  return state;
}

void CDisplayOptionsDlg::StoreSettings(const DisplayOptionsState& state, CTypeFlagSet& filter,
                                       DisplayBytes& bytes) {
  // Taken before the first write, because the tests below compare against it and the next SetBit
  // already changes what showAll would read. Writing only differences keeps what the state can't
  // express: a linksAsIcons byte of 2 reads as displayAs 1 and stays 2 unless the user picks link
  // icons.
  const DisplayOptionsState before = LoadSettings(filter, bytes);
  uint8_t& option0 = filter.Options[0];
  SetBit(option0, kShowEveryType, state.showAll);
  for (size_t i = 0; i < kDisplayCategoryCount; ++i) {
    if (state.checked[i] == before.checked[i]) continue;  // untouched: each type keeps its flags
    const DisplayCategory& category = DisplayCategories()[i];
    for (uint16_t code : category.codes) {
      // Flags 0 and 1 are written as a pair, although only flag 0 is read back for the check list.
      filter.SetFlag(code, 0, state.checked[i], category.wholeGroup);
      filter.SetFlag(code, 1, state.checked[i], category.wholeGroup);
    }
  }
  // The link bits depend on both choices, so a change of showAll alone rewrites them too. Example:
  // 0x33 with showAll turned off becomes 0x32 above and 0x22 here; the 0x20 left over has no
  // effect on LoadSettings without 0x10. Turning the routes off from 0x03 gives 0x13.
  if (state.showAlternateRoutes != before.showAlternateRoutes || state.showAll != before.showAll) {
    if (!state.showAlternateRoutes) {
      SetBit(option0, kLinksByOneBit, true);  // no link shown
      SetBit(option0, kLinksShown, false);
    } else if (state.showAll) {
      SetBit(option0, kLinksByOneBit, true);  // every link shown
      SetBit(option0, kLinksShown, true);
    } else {
      SetBit(option0, kLinksByOneBit, false);  // links judged by kind and type
    }
  }
  SetBit(filter.Options[1], kOptionWithinPage, state.withinPage);
  if (state.displayAs != before.displayAs) bytes.linksAsIcons = state.displayAs == 0 ? 1 : 0;
  if (state.allowExpansion != before.allowExpansion)
    bytes.allowExpansion = state.allowExpansion ? 1 : 0;
}

CDisplayOptionsDlg::CDisplayOptionsDlg(SITE& site, CMapDialogHost* host, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, txt::Get(txt::kDisplayCaption)), site_(site), host_(host) {
  working_.Copy(site.DisplayFilter);

  // The controls in the template's order, which is the Tab order.
  showAllBox_ = new wxCheckBox(this, displaydlg::kShowAll, txt::Get(txt::kShowAll));
  auto* showOnly = new wxStaticText(this, displaydlg::kShowOnly, txt::Get(txt::kShowOnly));
  categories_ = new CODCheckBoxListBox(this, displaydlg::kCategories);
  selectAll_ = new wxButton(this, displaydlg::kSelectAll, txt::Get(txt::kSelectAll));
  clearAll_ = new wxButton(this, displaydlg::kClearAll, txt::Get(txt::kClearAll));
  showRoutesBox_ = new wxCheckBox(this, displaydlg::kShowRoutes, txt::Get(txt::kShowRoutes));
  withinPageBox_ = new wxCheckBox(this, displaydlg::kWithinPage, txt::Get(txt::kWithinPage));
  allowExpansionBox_ =
      new wxCheckBox(this, displaydlg::kAllowExpansion, txt::Get(txt::kAllowExpansion));
  displayAsBox_ = new wxStaticBox(this, displaydlg::kDisplayAs, txt::Get(txt::kDisplayAs));
  linkIcons_ = new wxRadioButton(this, displaydlg::kLinkIcons, txt::Get(txt::kLinkIcons),
                                 wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  objectIcons_ = new wxRadioButton(this, displaydlg::kObjectIcons, txt::Get(txt::kObjectIcons));
  auto* ok = NewDialogButton(this, wxID_OK, txt::Get(txt::kOk));
  auto* cancel = NewDialogButton(this, wxID_CANCEL, txt::Get(txt::kCancel));
  applyButton_ = new wxButton(this, displaydlg::kApply, txt::Get(txt::kApply));
  auto* load = new wxButton(this, displaydlg::kLoadDefault, txt::Get(txt::kDisplayLoadDefault));
  auto* save =
      new wxButton(this, displaydlg::kSaveAsDefault, txt::Get(txt::kDisplaySaveAsDefault));
  auto* help = new wxButton(this, displaydlg::kHelp, txt::Get(txt::kHelp));
  help->Disable();  // the program has no help viewer
  ok->SetDefault();
  LinkLabelMnemonic(showOnly, categories_);
  LinkLabelMnemonic(displayAsBox_, linkIcons_);

  // The list is wide enough for its texts; its height is set once its
  // rows are there (OnInitDialog).
  int widest = 0;
  for (const DisplayCategory& category : DisplayCategories())
    widest = std::max(widest, GetTextExtent(txt::Get(category.text)).x);
  categories_->SetMinSize(wxSize(widest + FromDIP(48), -1));

  const int gap = FromDIP(4);
  auto* listButtons = new wxBoxSizer(wxVERTICAL);
  listButtons->Add(selectAll_, 0, wxEXPAND | wxBOTTOM, gap + gap / 2);
  listButtons->Add(clearAll_, 0, wxEXPAND);
  auto* listRow = new wxBoxSizer(wxHORIZONTAL);
  listRow->Add(categories_, 1, wxEXPAND);
  listRow->Add(listButtons, 0, wxLEFT, FromDIP(8));

  auto* displayAs = new wxStaticBoxSizer(displayAsBox_, wxVERTICAL);
  displayAs->Add(linkIcons_, 0, wxALL, gap);
  displayAs->Add(objectIcons_, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
  auto* dependants = new wxBoxSizer(wxVERTICAL);
  dependants->Add(withinPageBox_, 0, wxBOTTOM, gap);
  dependants->Add(allowExpansionBox_, 0, wxBOTTOM, gap);
  dependants->Add(displayAs, 0, wxEXPAND);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(showAllBox_, 0, wxBOTTOM, 2 * gap);
  left->Add(showOnly, 0, wxBOTTOM, gap);
  left->Add(listRow, 1, wxEXPAND | wxBOTTOM, 2 * gap);
  left->Add(showRoutesBox_, 0, wxBOTTOM, gap);
  left->Add(dependants, 0, wxEXPAND | wxLEFT, FromDIP(20));
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  for (wxButton* button : {ok, cancel, applyButton_, load, save, help})
    buttons->Add(button, 0, wxEXPAND | wxBOTTOM, gap + gap / 2);
  auto* whole = new wxBoxSizer(wxHORIZONTAL);
  whole->Add(left, 1, wxALL | wxEXPAND, FromDIP(10));
  whole->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
  // The list has no rows yet, so this fit is provisional; OnInitDialog fits the dialog again with
  // the real row height.
  SetSizerAndFit(whole);
  CentreOnParent();

  Bind(wxEVT_INIT_DIALOG, &CDisplayOptionsDlg::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CDisplayOptionsDlg::OnApply, this, displaydlg::kApply);
  Bind(wxEVT_BUTTON, &CDisplayOptionsDlg::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CDisplayOptionsDlg::OnSelectAll, this, displaydlg::kSelectAll);
  Bind(wxEVT_BUTTON, &CDisplayOptionsDlg::OnClearAll, this, displaydlg::kClearAll);
  Bind(wxEVT_BUTTON, &CDisplayOptionsDlg::OnSaveAsDefault, this, displaydlg::kSaveAsDefault);
  Bind(wxEVT_BUTTON, &CDisplayOptionsDlg::OnLoadDefault, this, displaydlg::kLoadDefault);
  Bind(wxEVT_CHECKBOX, &CDisplayOptionsDlg::OnShowAll, this, displaydlg::kShowAll);
  Bind(wxEVT_CHECKBOX, &CDisplayOptionsDlg::OnShowRoutes, this, displaydlg::kShowRoutes);
  Bind(EVT_OD_CHECK_CHANGED, [this](wxCommandEvent&) { EnableApply(); });
  for (int id : {int(displaydlg::kWithinPage), int(displaydlg::kAllowExpansion)})
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { EnableApply(); }, id);
  for (int id : {int(displaydlg::kLinkIcons), int(displaydlg::kObjectIcons)})
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnableApply(); }, id);
}

// The rows must be loaded first, since the height of row 0 is measured from the filled list. With
// rows of 20 pixels and a frame of 4, nine rows need 20 * 9 + 4 + 2 = 186.
void CDisplayOptionsDlg::OnInitDialog(wxInitDialogEvent&) {
  LoadDialog();
  // The nine rows show without scrolling.
  wxRect row;
  if (categories_->GetItemRect(0, row) > 0 && row.height > 0) {
    const int frame = categories_->GetSize().y - categories_->GetClientSize().y;
    categories_->SetMinSize(wxSize(categories_->GetMinSize().x,
                                   row.height * int(kDisplayCategoryCount) + frame + 2));
    // Fits the dialog to the list's new minimum height and makes the result its smallest size.
    GetSizer()->SetSizeHints(this);
  }
  // Done after loading, so the dialog opens with nothing to apply.
  applyButton_->Disable();
  showAllBox_->SetFocus();
}

void CDisplayOptionsDlg::LoadDialog() {
  const DisplayBytes bytes{site_.bLinksAsIcons, site_.bAllowExpansion};
  const DisplayOptionsState state = LoadSettings(working_, bytes);
  // Load Default comes through here again, so the old rows have to go first. Row i must remain
  // category i, because ShownState reads the rows by position.
  categories_->ResetContent();
  for (size_t i = 0; i < kDisplayCategoryCount; ++i) {
    const DisplayCategory& category = DisplayCategories()[i];
    categories_->AddCheckItem(txt::Get(category.text), category.codes.front(),
                              state.checked[i] ? CODCheckItem::kChecked : CODCheckItem::kUnchecked);
  }
  ShowState(state);
}

// With showAll set, the list is disabled but keeps its check marks, so ShownState still reports
// them and they are back in use when showAll is cleared.
void CDisplayOptionsDlg::ShowState(const DisplayOptionsState& state) {
  showAllBox_->SetValue(state.showAll);
  selectAll_->Enable(!state.showAll);
  clearAll_->Enable(!state.showAll);
  categories_->Enable(!state.showAll);
  showRoutesBox_->SetValue(state.showAlternateRoutes);
  withinPageBox_->SetValue(state.withinPage);
  allowExpansionBox_->SetValue(state.allowExpansion);
  (state.displayAs == 0 ? linkIcons_ : objectIcons_)->SetValue(true);
  // Reads the routes check box itself, so it has to follow the SetValue calls above.
  EnableDependants();
}

void CDisplayOptionsDlg::EnableDependants() {
  const bool on = showRoutesBox_->GetValue();
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           withinPageBox_, allowExpansionBox_, displayAsBox_, linkIcons_, objectIcons_})
    control->Enable(on);
}

DisplayOptionsState CDisplayOptionsDlg::ShownState() const {
  DisplayOptionsState state;
  for (size_t i = 0; i < kDisplayCategoryCount; ++i) {
    CODCheckItem* item = categories_->GetCheckItem(static_cast<int>(i));
    state.checked[i] = item && item->GetState() == CODCheckItem::kChecked;
  }
  state.showAll = showAllBox_->GetValue();
  state.showAlternateRoutes = showRoutesBox_->GetValue();
  state.withinPage = withinPageBox_->GetValue();
  state.allowExpansion = allowExpansionBox_->GetValue();
  state.displayAs = linkIcons_->GetValue() ? 0 : 1;
  return state;
}

void CDisplayOptionsDlg::StoreDialog() {
  // An empty list would read as nine unchecked categories and clear their flags, so nothing is
  // stored before the rows exist.
  if (categories_->GetCount() == 0) return;
  // Set on each store, even when no value differs.
  site_.bModified = 1;
  DisplayBytes bytes{site_.bLinksAsIcons, site_.bAllowExpansion};
  StoreSettings(ShownState(), working_, bytes);
  site_.bLinksAsIcons = bytes.linksAsIcons;
  site_.bAllowExpansion = bytes.allowExpansion;
}

// The order matters: StoreDialog brings working_ up to date, the copy puts it into the map, and
// only then are the views told, so that they redraw from the new filter. Without a host the map
// still changes, but no view hears of it.
void CDisplayOptionsDlg::Apply() {
  StoreDialog();
  site_.DisplayFilter.Copy(working_);
  if (host_) {
    host_->UpdateViews(maphint::kLabelsChanged, nullptr);
    host_->UpdateLinkedViews(maphint::kRefreshTree, nullptr);
    host_->RefreshTree();
  }
  DisableKeepingFocus(applyButton_, FindWindow(wxID_OK));
}

void CDisplayOptionsDlg::EnableApply() { applyButton_->Enable(); }

void CDisplayOptionsDlg::OnApply(wxCommandEvent&) {
  // IsThisEnabled looks at the button's own flag and ignores disabled parents, which fits its use
  // as the mark for pending changes.
  if (applyButton_->IsThisEnabled()) Apply();
}

void CDisplayOptionsDlg::OnOk(wxCommandEvent&) {
  if (applyButton_->IsThisEnabled()) Apply();
  EndModal(wxID_OK);
}

// Changes only which controls can be used; the check marks stay, and the filter isn't touched
// until the dialog is stored.
void CDisplayOptionsDlg::OnShowAll(wxCommandEvent&) {
  const bool on = showAllBox_->GetValue();
  selectAll_->Enable(!on);
  clearAll_->Enable(!on);
  categories_->Enable(!on);
  EnableApply();
}

void CDisplayOptionsDlg::OnShowRoutes(wxCommandEvent&) {
  EnableDependants();
  EnableApply();
}

void CDisplayOptionsDlg::OnSelectAll(wxCommandEvent&) {
  categories_->SetCheckAll(true);
  EnableApply();
}

void CDisplayOptionsDlg::OnClearAll(wxCommandEvent&) {
  categories_->SetCheckAll(false);
  EnableApply();
}

// StoreDialog has just put the two bytes into the map, so they are read from there. The map's own
// filter isn't updated here, which is why Apply keeps its state.
void CDisplayOptionsDlg::OnSaveAsDefault(wxCommandEvent&) {
  StoreDialog();
  SaveDefaultDisplay(working_, DisplayBytes{site_.bLinksAsIcons, site_.bAllowExpansion}, this);
}

// When loading fails, the map's bytes and the controls stay as they are. Otherwise the bytes must
// reach the map before LoadDialog, which reads them from there. Apply is then enabled because the
// loaded filter is still only in working_.
void CDisplayOptionsDlg::OnLoadDefault(wxCommandEvent&) {
  DisplayBytes bytes{site_.bLinksAsIcons, site_.bAllowExpansion};
  if (!LoadDefaultDisplayForDialog(working_, bytes, this)) return;
  site_.bLinksAsIcons = bytes.linksAsIcons;
  site_.bAllowExpansion = bytes.allowExpansion;
  LoadDialog();
  EnableApply();
}
