/*
 * Asks for the limits of an exploration and keeps the edits, the check boxes and the OK button in
 * step while the user types. Opening copies the settings into the fields and the fields into the
 * controls; each edit event then runs through the digit filter, updates its field and has OK
 * judged again. OK reads the controls once more, may ask about a high page limit, and only then
 * writes the settings. The caller reads the limits from the fields after the dialog has closed.
 */
#include "dialogs/explore/explore_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "core/settings.h"
#include "dialogs/dialog_beep.h"
#include "dialogs/dialog_buttons.h"
#include "platform/label_mnemonic.h"
#include "res/explore_texts.h"
#include "res/strings.h"

namespace {

constexpr size_t kLongestText = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

wxString ProgramTitle() {
  const CFenwoldApp* app = TheApp();
  return wxString::FromUTF8(edition::Info(app ? app->Edition() : 0).title);
}

}  // namespace

// The cut to six characters comes before the digits are picked, so "abc1234567" is first cut to
// "abc123" and gives "123" with three refused. Characters past the sixth are dropped without being
// counted as refused. With "12a4" and the caret at 3, the text becomes "124" and the caret 2.
DigitFilterResult FilterDigits(const std::string& text, long from, long to) {
  DigitFilterResult result;
  const std::string kept = text.substr(0, std::min(text.size(), kLongestText));
  result.from = from;
  result.to = to;
  for (char c : kept) {
    if (IsDigit(c)) {
      result.text.push_back(c);
    } else {
      ++result.refused;
      --result.from;
      --result.to;
    }
  }
  // The start is clamped first because it is the lower bound for the end; std::clamp needs its
  // lower bound to be no greater than its upper one. This also brings back a position that refused
  // characters pushed below 0.
  const long length = static_cast<long>(result.text.size());
  result.from = std::clamp(result.from, 0L, length);
  result.to = std::clamp(result.to, result.from, length);
  return result;
}

// The sum is made in 64 bits and capped after each digit, so the next multiplication by ten cannot
// wrap however long the text is. "12x3" reads as 12.
uint32_t NumberOfText(const std::string& text) {
  uint64_t number = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    number = std::min<uint64_t>(number * 10 + uint64_t(c - '0'), 0xFFFFFFFFu);
  }
  return static_cast<uint32_t>(number);
}

CExploreDlg::CExploreDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, txt::Get(txt::kExploreCaption)) {
  // The controls in the template's order, which is the Tab order.
  auto* pageLabel = new wxStaticText(this, wxID_ANY, txt::Get(txt::kPageLimitLabel));
  pageEdit_ = new wxTextCtrl(this, exploredlg::kPageLimit, wxEmptyString, wxDefaultPosition,
                             wxSize(FromDIP(64), -1));
  limitLevelsBox_ = new wxCheckBox(this, exploredlg::kLimitLevels, txt::Get(txt::kLimitLevels));
  levelEdit_ = new wxTextCtrl(this, exploredlg::kLevelLimit, wxEmptyString, wxDefaultPosition,
                              wxSize(FromDIP(64), -1));
  verifyBox_ = new wxCheckBox(this, exploredlg::kVerifyOtherSites,
                              txt::Get(txt::kVerifyOtherSites));
  okButton_ = NewDialogButton(this, wxID_OK, txt::Get(txt::kOk));
  auto* cancel = NewDialogButton(this, wxID_CANCEL, txt::Get(txt::kCancel));
  auto* help = new wxButton(this, exploredlg::kHelp, txt::Get(txt::kHelp));
  help->Disable();  // the program has no help viewer
  okButton_->SetDefault();
  LinkLabelMnemonic(pageLabel, pageEdit_);

  auto* fields = new wxFlexGridSizer(2, FromDIP(wxSize(8, 8)));
  fields->Add(pageLabel, 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(pageEdit_);
  fields->Add(limitLevelsBox_, 0, wxALIGN_CENTER_VERTICAL);
  fields->Add(levelEdit_);
  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(fields);
  left->Add(verifyBox_, 0, wxTOP, FromDIP(10));
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  buttons->Add(okButton_, 0, wxEXPAND);
  buttons->Add(cancel, 0, wxEXPAND | wxTOP, FromDIP(5));
  buttons->Add(help, 0, wxEXPAND | wxTOP, FromDIP(5));
  auto* whole = new wxBoxSizer(wxHORIZONTAL);
  whole->Add(left, 1, wxALL, FromDIP(10));
  whole->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
  SetSizerAndFit(whole);
  CentreOnParent();

  Bind(wxEVT_INIT_DIALOG, &CExploreDlg::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CExploreDlg::OnOk, this, wxID_OK);
  Bind(wxEVT_TEXT, &CExploreDlg::OnPageChanged, this, exploredlg::kPageLimit);
  Bind(wxEVT_TEXT, &CExploreDlg::OnLevelChanged, this, exploredlg::kLevelLimit);
  Bind(wxEVT_CHECKBOX, &CExploreDlg::OnLimitLevelsClicked, this, exploredlg::kLimitLevels);
  Bind(wxEVT_CHECKBOX, &CExploreDlg::OnVerifyClicked, this, exploredlg::kVerifyOtherSites);
}

uint32_t CExploreDlg::PageLimit() const { return NumberOfText(pageText.ToStdString()); }

uint32_t CExploreDlg::LevelLimit() const {
  return limitLevels ? NumberOfText(levelText.ToStdString()) : 0;
}

bool CExploreDlg::TransferDataToWindow() {
  // ChangeValue: the texts shown at opening are no edits of the user's.
  pageEdit_->ChangeValue(pageText);
  levelEdit_->ChangeValue(levelText);
  limitLevelsBox_->SetValue(limitLevels != 0);
  verifyBox_->SetValue(verifyOtherSites != 0);
  return true;
}

bool CExploreDlg::TransferDataFromWindow() {
  pageText = pageEdit_->GetValue();
  levelText = levelEdit_->GetValue();
  limitLevels = limitLevelsBox_->GetValue() ? 1 : 0;
  verifyOtherSites = verifyBox_->GetValue() ? 1 : 0;
  return true;
}

// The event is not skipped, so the toolkit's own handler does not run and the transfer to the
// controls is made here. The page limit is not read from a setting: it opens with the text its
// field was given. UpdateOk has to be called because ChangeValue sends no text event that would
// lead to it.
void CExploreDlg::OnInitDialog(wxInitDialogEvent&) {
  verifyOtherSites = GetOption(kOptVerifyLinks, kOptInt).number;
  limitLevels = GetOption(kOptEnableLevelLimit, kOptInt).number;
  levelText = wxString::FromUTF8(GetOption(kOptLevelLimit, kOptText).text);
  TransferDataToWindow();
  UpdateOk();
  pageEdit_->SetFocus();
}

// Beeps for each refused character, then writes back only what differs, so that ordinary typing
// leaves the control alone. The selection was read before the text is replaced, as replacing it
// may move the caret. While filtering_ is set, both change handlers return at once.
wxString CExploreDlg::FilterEdit(wxTextCtrl* edit) {
  long from = 0, to = 0;
  edit->GetSelection(&from, &to);
  const wxString shown = edit->GetValue();
  const DigitFilterResult filtered = FilterDigits(shown.ToStdString(), from, to);
  for (int i = 0; i < filtered.refused; ++i) DialogBeep();
  const wxString text = wxString::FromUTF8(filtered.text);
  if (text != shown || from != filtered.from || to != filtered.to) {
    filtering_ = true;
    if (text != shown) edit->ChangeValue(text);  // no second change event
    edit->SetSelection(filtered.from, filtered.to);
    edit->ShowPosition(filtered.to);
    filtering_ = false;
  }
  return text;
}

void CExploreDlg::OnPageChanged(wxCommandEvent&) {
  if (filtering_) return;
  pageText = FilterEdit(pageEdit_);
  UpdateOk();
}

void CExploreDlg::OnLevelChanged(wxCommandEvent&) {
  if (filtering_) return;
  levelText = FilterEdit(levelEdit_);
  // The box follows the text here, whatever the user had set it to. SetValue sends no check box
  // event, so UpdateOk is called directly.
  limitLevels = levelText.empty() ? 0 : 1;
  limitLevelsBox_->SetValue(limitLevels != 0);
  UpdateOk();
}

// Only the flag changes; the level text stays, and so is there again when the box is checked once
// more.
void CExploreDlg::OnLimitLevelsClicked(wxCommandEvent&) {
  limitLevels = limitLevelsBox_->GetValue() ? 1 : 0;
  UpdateOk();
}

void CExploreDlg::OnVerifyClicked(wxCommandEvent&) {
  verifyOtherSites = verifyBox_->GetValue() ? 1 : 0;
}

// Judges the controls, not the fields. With page "100" and level "0", OK is enabled while the box
// is clear and disabled once it is checked.
void CExploreDlg::UpdateOk() {
  const std::string page = pageEdit_->GetValue().ToStdString();
  const std::string level = levelEdit_->GetValue().ToStdString();
  bool enable = !page.empty() && NumberOfText(page) >= 1;
  if (limitLevelsBox_->GetValue()) enable = enable && !level.empty() && NumberOfText(level) >= 1;
  okButton_->Enable(enable);
}

void CExploreDlg::OnOk(wxCommandEvent&) {
  if (!okButton_->IsThisEnabled()) return;
  TransferDataFromWindow();
  const int recommended = GetOption(kOptPageLimit, kOptInt).number;
  // Both sides are widened to a signed 64-bit type: the limit is unsigned and the setting a signed
  // int, and a direct comparison would turn a negative setting into a huge number.
  if (int64_t(PageLimit()) > int64_t(recommended)) {
    wxString question = wxString::FromUTF8(LoadString(ids::kPageLimitQuestion));
    question.Replace("%1", wxString::Format("%d", recommended));
    const int answer =
        wxMessageBox(question, ProgramTitle(), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxNO) {
      pageEdit_->SetFocus();
      pageEdit_->SelectAll();
      return;
    }
    // Any answer but Yes or No ends the dialog here.
    if (answer != wxYES) {
      EndModal(wxID_CANCEL);
      return;
    }
  }
  // Reached only when the limit needed no question or the answer was Yes, so the other ways out
  // leave the settings as they were.
  SetOption(kOptVerifyLinks, kOptInt, verifyOtherSites);
  SetOption(kOptEnableLevelLimit, kOptInt, limitLevels);
  SetOption(kOptLevelLimit, kOptText, levelText.utf8_string());
  EndModal(wxID_OK);
}
