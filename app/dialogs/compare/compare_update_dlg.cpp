/*
 * Builds the Compare and Update dialog in code and turns the user's choices into the public fields
 * that a caller reads after wxID_OK. ShowModal prepares the controls, a choice of map refreshes
 * that side's date and counts, and UpdateData moves values between fields and controls in one
 * direction at a time. OK reads everything again and closes the dialog only when its checks pass.
 * The view pointers travel as untyped client data in the two lists, so the views have to stay
 * alive while the dialog is open.
 */
#include "dialogs/compare/compare_update_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <ctime>

#include "dialogs/common/dialog_keys.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/common/message_box.h"
#include "model/site.h"
#include "res/commands.h"
#include "res/map_command_strings.h"

namespace {

// The dialog's texts (its template).
constexpr const char* kCaption = "Compare and Update";
constexpr const char* kSourceText = "&Source Vistrel:";
constexpr const char* kTargetText = "&Target Vistrel:";
constexpr const char* kDateText = "Date:";
constexpr const char* kPagesText = "Pages:";
constexpr const char* kLinksText = "Links:";
constexpr const char* kCompareText = "Compare";
constexpr const char* kReportChangedText = "Report on &Changed and New Objects in Target Vistrel";
constexpr const char* kReportOrphanedText = "Report on &Orphaned Objects in Source Vistrel";
constexpr const char* kUpdateText = "&Update Annotations from Source Vistrel to Target Vistrel";
constexpr const char* kOkText = "OK";
constexpr const char* kCancelText = "Cancel";
constexpr const char* kHelpText = "&Help";

constexpr int kListWidth = 220;  // device-independent pixels

// The lists sort their entries, so a position says nothing about the order of windows_. The view
// is taken from the client data stored with the entry instead; null means that nothing is
// selected.
CCompareView* ViewOf(wxChoice* combo) {
  const int selected = combo->GetSelection();
  return selected == wxNOT_FOUND
             ? nullptr
             : static_cast<CCompareView*>(combo->GetClientData(static_cast<unsigned>(selected)));
}

}  // namespace

int CCompareUpdateDlg::HelpButtonId() { return WxIdOf(cmd::kHelp); }

// Both -1 and a time that localtime_r can't convert give an empty text. The day is that of the
// local time zone: 86400 is 01/02/70 in UTC, but still 01/01/70 west of it.
wxString CCompareUpdateDlg::DateText(int32_t creationTime) {
  if (creationTime == -1) return wxString();
  const time_t value = creationTime;
  struct tm local {};
  if (!localtime_r(&value, &local)) return wxString();
  char text[32];
  // Two digits of the year, as the dialog has always shown it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-y2k"
  const size_t length = strftime(text, sizeof text, "%m/%d/%y", &local);
#pragma GCC diagnostic pop
  return wxString::FromUTF8(text, length);
}

CCompareUpdateDlg::CCompareUpdateDlg(wxWindow* parent, std::vector<CompareWindow> windows)
    : wxDialog(parent, wxID_ANY, kCaption), windows_(std::move(windows)) {
  const int gap = FromDIP(6);
  const int margin = FromDIP(12);
  auto text = [this](int id, const char* label) {
    return new wxStaticText(this, id, wxString::FromUTF8(label));
  };

  // The two maps, each with its facts under it.
  auto* maps = new wxBoxSizer(wxHORIZONTAL);
  // Runs on across both columns, so texts_ holds date, pages and links of the source at 0 to 2 and
  // those of the target at 3 to 5. UpdateData lists its fields in the same order; change both
  // together.
  int index = 0;
  for (bool isSource : {true, false}) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(text(wxID_ANY, isSource ? kSourceText : kTargetText), 0, wxBOTTOM, gap / 2);
    auto* combo = new wxChoice(this, isSource ? kSource : kTarget, wxDefaultPosition,
                               FromDIP(wxSize(kListWidth, -1)), 0, nullptr, wxCB_SORT);
    (isSource ? source_ : target_) = combo;
    column->Add(combo, 0, wxEXPAND | wxBOTTOM, gap);
    auto* facts = new wxFlexGridSizer(2, gap / 2, gap);
    const int ids[3] = {isSource ? kSourceDate : kTargetDate, isSource ? kSourcePages : kTargetPages,
                        isSource ? kSourceLinks : kTargetLinks};
    const char* labels[3] = {kDateText, kPagesText, kLinksText};
    for (int row = 0; row < 3; ++row) {
      facts->Add(text(wxID_ANY, labels[row]));
      texts_[index] = text(ids[row], "unknown");
      facts->Add(texts_[index++], 0, wxEXPAND);
    }
    facts->AddGrowableCol(1);
    column->Add(facts, 0, wxEXPAND | wxLEFT, gap);
    maps->Add(column, 1, wxEXPAND | (isSource ? wxRIGHT : 0), margin);
  }

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(maps, 0, wxEXPAND);
  // The two report boxes are children of the static box, not of the dialog. Their command events
  // still travel up the parents, so the handlers bound on the dialog below receive them.
  auto* compare = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(kCompareText));
  changedBox_ = new wxCheckBox(compare->GetStaticBox(), kReportChanged,
                               wxString::FromUTF8(kReportChangedText));
  orphanedBox_ = new wxCheckBox(compare->GetStaticBox(), kReportOrphaned,
                                wxString::FromUTF8(kReportOrphanedText));
  compare->Add(changedBox_, 0, wxALL, gap);
  compare->Add(orphanedBox_, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
  left->Add(compare, 0, wxEXPAND | wxTOP, margin);
  updateBox_ = new wxCheckBox(this, kUpdate, wxString::FromUTF8(kUpdateText));
  left->Add(updateBox_, 0, wxTOP, margin);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  auto* ok = NewDialogButton(this, wxID_OK, kOkText);
  ok->SetDefault();
  buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, gap);
  buttons->Add(NewDialogButton(this, wxID_CANCEL, kCancelText), 0,
               wxEXPAND | wxBOTTOM, gap);
  auto* help = new wxButton(this, HelpButtonId(), wxString::FromUTF8(kHelpText));
  help->Disable();  // the program has no help viewer
  buttons->Add(help, 0, wxEXPAND);

  auto* all = new wxBoxSizer(wxHORIZONTAL);
  all->Add(left, 1, wxEXPAND | wxALL, margin);
  all->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, margin);
  SetSizerAndFit(all);
  EnterPressesDefaultButton(*this);

  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectionChanged(true); }, kSource);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectionChanged(false); }, kTarget);
  // Each click goes into the fields at once. OnSelectionChanged later writes all fields back to
  // the controls, which would otherwise reset the check boxes to older values.
  for (int id : {kReportChanged, kReportOrphaned, kUpdate})
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateData(true); }, id);
  Bind(wxEVT_BUTTON, &CCompareUpdateDlg::OnOK, this, wxID_OK);
}

// The controls are loaded here and not in the constructor, so values that a caller puts in the
// public fields before this call show up in the check boxes.
int CCompareUpdateDlg::ShowModal() {
  OnInitDialog();
  return wxDialog::ShowModal();
}

void CCompareUpdateDlg::OnInitDialog() {
  UpdateData(false);  // the fields' empty texts replace "unknown"
  Fill();
  // Nothing is selected yet; OnSelectionChanged enables OK once both lists have a selection.
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->Disable();
}

void CCompareUpdateDlg::Fill() {
  // Both lists get the same windows with the same view pointers, which lets OnOK find a window
  // chosen twice by comparing pointers.
  for (const CompareWindow& window : windows_) {
    if (!window.view || window.isResultsWindow) continue;
    source_->Append(window.frameText, window.view);
    target_->Append(window.frameText, window.view);
  }
}

// The references pick one side's members, so the code below serves both lists and leaves the other
// side's fields alone. A selected view without a map still counts as a selection, but its three
// facts are empty.
void CCompareUpdateDlg::OnSelectionChanged(bool isSource) {
  wxChoice* combo = isSource ? source_ : target_;
  CCompareView*& view = isSource ? sourceView : targetView;
  wxString& date = isSource ? sourceDate : targetDate;
  wxString& pages = isSource ? sourcePages : targetPages;
  wxString& links = isSource ? sourceLinks : targetLinks;
  view = ViewOf(combo);
  SITE* map = view ? view->Map() : nullptr;
  if (!view) {
    date.clear();
    pages.clear();
    links.clear();
  } else {
    date = map ? DateText(map->CreationTime) : wxString();
    pages = map ? wxString::Format("%u", map->Pages.count) : wxString();
    links = map ? wxString::Format("%u", map->Links.count) : wxString();
  }
  UpdateData(false);
  if (wxWindow* ok = FindWindow(wxID_OK))
    ok->Enable(source_->GetSelection() != wxNOT_FOUND && target_->GetSelection() != wxNOT_FOUND);
}

// Reading covers just the three check boxes, because the six texts are output only. Writing sets
// the check boxes and all six texts, so the fields must be current before a call with false.
void CCompareUpdateDlg::UpdateData(bool fromControls) {
  wxString* fields[6] = {&sourceDate, &sourcePages, &sourceLinks,
                         &targetDate, &targetPages, &targetLinks};
  if (fromControls) {
    update = updateBox_->GetValue() ? 1 : 0;
    reportChangedAndNew = changedBox_->GetValue() ? 1 : 0;
    reportOrphaned = orphanedBox_->GetValue() ? 1 : 0;
    return;
  }
  updateBox_->SetValue(update != 0);
  changedBox_->SetValue(reportChangedAndNew != 0);
  orphanedBox_->SetValue(reportOrphaned != 0);
  for (int i = 0; i < 6; ++i) texts_[i]->SetLabel(*fields[i]);
}

void CCompareUpdateDlg::Tell(int stringId, long icon) {
  ShowMessage(this, StringText(stringId), wxOK | icon);
}

// The checks run in a fixed order, and the first that fails shows its message and leaves the
// dialog open. Maps count as one site when their ObjectURL values are equal, so two separate maps
// of one address pass. If a map or its ObjectURL is missing, the answer is "not the same site",
// even when both lists name the same view.
void CCompareUpdateDlg::OnOK(wxCommandEvent&) {
  UpdateData(true);
  sourceView = ViewOf(source_);
  targetView = ViewOf(target_);
  if (!sourceView || !targetView) return;
  SITE* sourceMap = sourceView->Map();
  SITE* targetMap = targetView->Map();
  const bool sameSite = sourceMap && targetMap && sourceMap->ObjectURL && targetMap->ObjectURL &&
                        sourceMap->ObjectURL->IsEqual(*targetMap->ObjectURL);
  if (!sameSite) {
    Tell(ids::kNotSameSite, 0);
    return;
  }
  if (sourceView == targetView) {
    Tell(ids::kSameSourceAndTarget, wxICON_INFORMATION);
    return;
  }
  if (!update && !reportChangedAndNew && !reportOrphaned) {
    Tell(ids::kNoCompareChoice, wxICON_INFORMATION);
    return;
  }
  // From here a caller can rely on two different, non-null views whose maps both have an
  // ObjectURL, and on at least one of the three choices being set.
  EndModal(wxID_OK);
}
