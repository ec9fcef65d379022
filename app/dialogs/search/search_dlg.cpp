/*
 * Lays out both criterion rows at full size, switches between one row and two, and runs the
 * search. Once the layout is final, the buttons leave their sizer so that a mode switch can shift
 * them by hand. ShowModal loads the process-wide remembered state into the controls before the
 * dialog opens, and OnOK writes it back just before the search runs, so Cancel keeps the choices
 * of the last search. The expander holds the current mode, so what IsAdvanced returns depends on
 * whether it has been toggled yet.
 */
#include "dialogs/search/search_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "dialogs/common/dialog_keys.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/search/search_document.h"
#include "dialogs/search/searching_dlg.h"
#include "res/commands.h"
#include "tree/tree_beep.h"

using namespace search;

namespace {

// The dialog's texts (its template).
constexpr const char* kCaption = "Search";
// The two rows use different access letters for the same captions (D, X, V, M and R, N, U, C),
// because Advanced mode shows both rows at once. A new caption needs a letter not yet taken here.
constexpr const char* kScopeText = "S&earch:";
constexpr const char* kModifiers1Text = "Mo&difiers:";
constexpr const char* kTextString1Text = "Te&xt String:";
constexpr const char* kValue1Text = "&Value";
constexpr const char* kMatchCase1Text = "&Match Case";
constexpr const char* kTypeText = "Object &Type:";
constexpr const char* kFieldCaption = "F&ield:";
constexpr const char* kModifiers2Text = "Modifie&rs:";
constexpr const char* kTextString2Text = "Text Stri&ng:";
constexpr const char* kValue2Text = "Val&ue";
constexpr const char* kMatchCase2Text = "Match &Case";
constexpr const char* kSearchText = "&Search";
constexpr const char* kCancelText = "Cancel";
constexpr const char* kBasicText = "&Basic";
constexpr const char* kAdvancedText = "&Advanced";
constexpr const char* kHelpText = "&Help";

constexpr int kTypeWidth = 150;  // device-independent pixels
constexpr int kFieldWidth = 180;
constexpr int kModifierWidth = 180;

// Filled by position, so the order must follow the members of CriterionRowIds. Swapped ids would
// still compile, since all of them are ints.
const CriterionRowIds kFirstRowIds = {
    CSearchDlg::kType1,          CSearchDlg::kField1,     CSearchDlg::kModifier1,
    CSearchDlg::kValue1,         CSearchDlg::kTruth1,     CSearchDlg::kMatchCase1,
    CSearchDlg::kModifierLabel1, CSearchDlg::kTextLabel1, CSearchDlg::kValueLabel1,
};
const CriterionRowIds kSecondRowIds = {
    CSearchDlg::kType2,          CSearchDlg::kField2,     CSearchDlg::kModifier2,
    CSearchDlg::kValue2,         CSearchDlg::kTruth2,     CSearchDlg::kMatchCase2,
    CSearchDlg::kModifierLabel2, CSearchDlg::kTextLabel2, CSearchDlg::kValueLabel2,
};

}  // namespace

RememberedSearch& TheRememberedSearch() {
  static RememberedSearch remembered;
  return remembered;
}

void ForgetRememberedSearch() { TheRememberedSearch() = RememberedSearch(); }

int CSearchDlg::ModeButtonId() { return WxIdOf(cmd::kDefaultHelp); }
int CSearchDlg::HelpButtonId() { return WxIdOf(cmd::kHelp); }

CSearchDlg::CSearchDlg(CSearchDocument& document, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kCaption),
      document_(document),
      first_(this, kFirstRowIds),
      second_(this, kSecondRowIds),
      // The second row's labels go with it, so that their keys do nothing in
      // Basic mode.
      secondRowGroup_(this, {kCombine, kTypeLabel, kType2, kFieldLabel, kField2, kModifier2,
                             kValue2, kTruth2, kMatchCase2, kModifierLabel2, kTextLabel2,
                             kValueLabel2}),
      buttonGroup_(this, {wxID_OK, wxID_CANCEL, ModeButtonId(), HelpButtonId()}) {
  // Build comes first, because the calls below refer to controls it creates, such as the default
  // button and the expander's marker.
  Build();
  EnterPressesDefaultButton(*this);
  expander_.Init(this, ModeButtonId(), kMarker);
  Bind(wxEVT_BUTTON, &CSearchDlg::OnModeButton, this, ModeButtonId());
  // OnOK does not skip the event, so wxDialog's own OK handling does not run and the dialog stays
  // open until OnOK ends it.
  Bind(wxEVT_BUTTON, &CSearchDlg::OnOK, this, wxID_OK);
  // wxChoice sends this event for the user's choices, not for SetSelection, so code that selects
  // an item must call the row's method itself.
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { first_.OnTypeChanged(); }, kType1);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { first_.OnFieldChanged(); }, kField1);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { second_.OnTypeChanged(); }, kType2);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { second_.OnFieldChanged(); }, kField2);
}

CSearchDlg::~CSearchDlg() = default;

void CSearchDlg::Build() {
  const int gap = FromDIP(8);
  auto* grid = new wxGridBagSizer(FromDIP(6), gap);
  // The lists are sorted, so an item's position does not match its row in the table; selections go
  // by item data instead.
  auto choice = [this](int id, int width) {
    return new wxChoice(this, id, wxDefaultPosition, FromDIP(wxSize(width, -1)), 0, nullptr,
                        wxCB_SORT);
  };
  auto label = [this](int id, const char* text) {
    return new wxStaticText(this, id, wxString::FromUTF8(text));
  };
  const int centre = wxALIGN_CENTER_VERTICAL;

  // Where to search.
  grid->Add(label(wxID_ANY, kScopeText), wxGBPosition(0, 0), wxDefaultSpan, centre);
  scope_ = choice(kScope, kTypeWidth);
  grid->Add(scope_, wxGBPosition(0, 1), wxGBSpan(1, 3), centre | wxEXPAND);

  // A row: type, field, modifier; then the value (an edit or TRUE/FALSE)
  // with Match Case. The value's two labels and the two value controls
  // share their places.
  std::vector<wxStaticText*> valueLabels;
  auto row = [&](int top, const CriterionRowIds& ids, wxStaticText* typeLabel,
                 wxStaticText* fieldLabel, const char* modifiersText, const char* textText,
                 const char* valueText, const char* matchCaseText) {
    if (typeLabel) grid->Add(typeLabel, wxGBPosition(top, 0), wxDefaultSpan, centre);
    grid->Add(choice(ids.type, kTypeWidth), wxGBPosition(top, 1), wxDefaultSpan, centre);
    if (fieldLabel) {
      // A label's access key goes to the next control in tab order that takes the focus. Both
      // labels were created before the row's controls, so this one is moved behind the type list,
      // directly in front of the field list created next.
      fieldLabel->MoveAfterInTabOrder(FindWindow(ids.type));
      grid->Add(fieldLabel, wxGBPosition(top, 2), wxDefaultSpan, centre);
    }
    grid->Add(choice(ids.field, kFieldWidth), wxGBPosition(top, 3), wxDefaultSpan, centre);
    auto* modifierLine = new wxBoxSizer(wxHORIZONTAL);
    modifierLine->Add(label(ids.modifierLabel, modifiersText), 0, centre | wxRIGHT, gap);
    modifierLine->Add(choice(ids.modifier, kModifierWidth), 1, centre);
    grid->Add(modifierLine, wxGBPosition(top, 4), wxGBSpan(1, 2), centre | wxEXPAND);

    auto* labels = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* textLabel = label(ids.textLabel, textText);
    wxStaticText* valueLabel = label(ids.valueLabel, valueText);
    labels->Add(textLabel, 0, centre);
    labels->Add(valueLabel, 0, centre);
    valueLabels.push_back(textLabel);
    valueLabels.push_back(valueLabel);
    grid->Add(labels, wxGBPosition(top + 1, 0), wxDefaultSpan, centre);
    auto* values = new wxBoxSizer(wxHORIZONTAL);
    values->Add(new wxTextCtrl(this, ids.value), 1, centre);
    wxChoice* truth = choice(ids.truth, kTypeWidth);
    values->Add(truth, 0, centre);
    // The layout is made with one of each pair showing, as it always is.
    truth->Hide();
    valueLabel->Hide();
    grid->Add(values, wxGBPosition(top + 1, 1), wxGBSpan(1, 3), centre | wxEXPAND);
    grid->Add(new wxCheckBox(this, ids.matchCase, wxString::FromUTF8(matchCaseText)),
              wxGBPosition(top + 1, 4), wxGBSpan(1, 2), centre | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
  };

  row(1, kFirstRowIds, nullptr, nullptr, kModifiers1Text, kTextString1Text, kValue1Text,
      kMatchCase1Text);

  // The band under the first row: And/Or, and the marker whose corner
  // bounds the compact (Basic) dialog; the buttons come here in Basic mode.
  combine_ = choice(kCombine, kTypeWidth / 2 + 20);
  grid->Add(combine_, wxGBPosition(3, 0), wxDefaultSpan, centre);

  wxStaticText* typeLabel = label(kTypeLabel, kTypeText);
  wxStaticText* fieldLabel = label(kFieldLabel, kFieldCaption);
  valueLabels.push_back(typeLabel);
  row(4, kSecondRowIds, typeLabel, fieldLabel, kModifiers2Text, kTextString2Text, kValue2Text,
      kMatchCase2Text);

  // The labels of the first column keep one width whichever is shown (And/Or
  // too shares the column).
  int widest = combine_->GetBestSize().x;
  // Hidden labels count too: with widths of, say, 62 and 48 pixels both get 62, and swapping the
  // one that shows does not shift the columns.
  for (wxStaticText* text : valueLabels) widest = std::max(widest, text->GetBestSize().x);
  for (wxStaticText* text : valueLabels) text->SetMinSize(wxSize(widest, -1));
  grid->AddGrowableCol(5);

  // The buttons, right-aligned at the bottom of the full dialog.
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* search = NewDialogButton(this, wxID_OK, kSearchText);
  search->SetDefault();
  buttons->Add(search, 0, wxLEFT, gap);
  buttons->Add(NewDialogButton(this, wxID_CANCEL, kCancelText), 0, wxLEFT, gap);
  buttons->Add(new wxButton(this, ModeButtonId(), "<< " + wxString::FromUTF8(kBasicText)), 0,
               wxLEFT, gap);
  auto* help = new wxButton(this, HelpButtonId(), wxString::FromUTF8(kHelpText));
  help->Disable();  // the program has no help viewer
  buttons->Add(help, 0, wxLEFT, gap);

  const int buttonHeight = search->GetBestSize().y;
  auto* marker = new wxWindow(this, kMarker, wxDefaultPosition, wxSize(1, buttonHeight));
  marker->Hide();
  grid->Add(marker, wxGBPosition(3, 5), wxDefaultSpan,
            wxALIGN_RIGHT | wxALIGN_BOTTOM | wxRESERVE_SPACE_EVEN_IF_HIDDEN);

  const int margin = FromDIP(12);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(grid, 0, wxEXPAND | wxLEFT | wxTOP | wxRIGHT, margin);
  column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, margin);
  SetSizerAndFit(column);
  Layout();

  // The buttons move as one group between the two modes: from now on they
  // keep their places themselves (spacers hold theirs in the layout).
  std::vector<wxWindow*> moving;
  // The windows are gathered first, since the loop below changes the list read here.
  for (wxSizerItem* item : buttons->GetChildren()) moving.push_back(item->GetWindow());
  for (size_t i = 0; i < moving.size(); ++i) {
    wxSizerItem* item = buttons->GetItem(i);
    // The item's values are read before Detach, which deletes the item. The spacer goes in at the
    // same index, so the remaining buttons keep theirs.
    const wxSize size = moving[i]->GetSize();
    const int flags = item->GetFlag();
    const int border = item->GetBorder();
    buttons->Detach(moving[i]);
    buttons->Insert(i, size.x, size.y, 0, flags, border);
  }
}

int CSearchDlg::ShowModal() {
  OnInitDialog();
  return wxDialog::ShowModal();
}

void CSearchDlg::OnInitDialog() {
  RememberedSearch& remembered = TheRememberedSearch();
  // A criterion is null in a new run, or when the second row was not valid at the last search.
  // Storing the default makes both pointers valid for the calls below.
  if (!remembered.first) remembered.first = MakeDefaultCriterion();
  if (!remembered.second) remembered.second = MakeDefaultCriterion();
  first_.ShowCriterion(*remembered.first);
  second_.ShowCriterion(*remembered.second);

  FillComboFromTable(scope_,
                     TableOf(document_.HasSearchResults() ? kScopeChoices : kScopeChoicesNoResults),
                     true);
  SelectComboByItemData(scope_, static_cast<int32_t>(remembered.scope));
  // The remembered scope may not be offered now, for example search results when this document has
  // none. Nothing is selected then, reading back gives -1, and the entire map is chosen.
  if (GetComboSelItemData(scope_) == -1) SelectComboByItemData(scope_, kScopeEntire);

  FillComboFromTable(combine_, TableOf(kCombineChoices), true);
  SelectComboByItemData(combine_, static_cast<int32_t>(remembered.combine));

  if (IsAdvanced() != remembered.advanced) {
    ToggleAdvanced();
    if (IsAdvanced()) second_.OnTypeChanged();
  }
  ValidateWithFocus();
}

void CSearchDlg::ValidateWithFocus() {
  // Stops at the first row with a problem, since checking the second would take the focus away
  // from it.
  if (first_.Validate(true) && IsAdvanced()) second_.Validate(true);
}

void CSearchDlg::ToggleAdvanced() {
  if (expander_.FullSize() == wxSize()) expander_.Measure();
  // How far the buttons travel: with a full size of 700 x 320 and a compact one of 700 x 210, they
  // go up 110 pixels for Basic and down 110 for Advanced.
  const wxSize difference = expander_.FullSize() - expander_.CompactSize();
  wxWindow* button = FindWindow(ModeButtonId());
  // This is still the mode being left, because the expander is toggled last. Callers that ask
  // after the return get the new mode.
  if (IsAdvanced()) {
    secondRowGroup_.HideAndDisable();
    buttonGroup_.Move(-difference.x, -difference.y);
    if (button) button->SetLabel(wxString::FromUTF8(kAdvancedText));
  } else {
    secondRowGroup_.ShowAndEnable();
    buttonGroup_.Move(difference.x, difference.y);
    if (button) button->SetLabel(wxString::FromUTF8(kBasicText));
    // The row's alternatives show again as its field wants them.
    second_.OnFieldChanged();
  }
  expander_.Toggle();
}

void CSearchDlg::OnModeButton(wxCommandEvent&) {
  ToggleAdvanced();
  if (IsAdvanced()) second_.OnTypeChanged();
  ValidateWithFocus();
}

void CSearchDlg::OnOK(wxCommandEvent&) {
  std::unique_ptr<CSearchCriterion> first = first_.BuildCriterion(true);
  std::unique_ptr<CSearchCriterion> second;
  if (first && IsAdvanced()) second = second_.BuildCriterion(true);
  // In Basic mode a null second criterion is normal; in Advanced it means that the row is not
  // valid. A failure leaves the dialog open and the remembered search unchanged.
  if (!first || (IsAdvanced() && !second)) {
    TreeBeep(440, 100);
    return;
  }

  RememberedSearch& remembered = TheRememberedSearch();
  // Built again, since the first pair is handed over to the searching dialog below. The second row
  // is remembered even in Basic mode; if it is not valid, null is stored and the next opening
  // shows the default.
  remembered.first = first_.BuildCriterion(false);
  remembered.second = second_.BuildCriterion(false);
  remembered.advanced = IsAdvanced();
  remembered.scope = static_cast<uint32_t>(GetComboSelItemData(scope_));
  remembered.combine = static_cast<uint32_t>(GetComboSelItemData(combine_));

  wxString description = first_.Describe();
  if (IsAdvanced()) description += "-" + GetComboSelText(combine_) + "-" + second_.Describe();

  CSearchingDlg searching(document_, this, description, std::move(first), std::move(second),
                          remembered.combine, remembered.scope);
  searching.ShowModal();
  // Taken while the searching dialog still exists, as it is a local object. Its return code is not
  // looked at, so a search without results also ends with wxID_OK.
  results_ = searching.TakeResults();
  EndModal(wxID_OK);
}
