/*
 * Shows a property sheet whose one page edits the default browser and the synchronize option. The
 * page keeps both values in members; UpdateData moves them between members and controls,
 * OnInitDialog loads them and OnOK stores them. OK and Apply both go through OnOK, while edits
 * report through SetModified to the sheet, which enables Apply. Cancelling stores nothing, but
 * what Apply already stored remains.
 */
#include "launch/options_sheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/path_dialogs.h"
#include "core/settings.h"
#include "launch/helper_app.h"
#include "res/strings.h"

namespace {

// The page's texts (its dialog template).
constexpr const char* kPageCaption = "Browser";
constexpr const char* kSynchronizeText = "&When browsing, synchronize Vistrel to browser location";
constexpr const char* kBrowserText = "B&rowser:";
constexpr const char* kBrowseText = "&Browse...";

// The Browse filter: the string's labels, each matching every file
// (programs have no extension here).
wxString EveryFileFilter(const char* filter) {
  wxString result;
  // The 0 turns off wxSplit's escape character, so a backslash in the text stays an ordinary one.
  const wxArrayString parts = wxSplit(wxString::FromUTF8(filter), '|', 0);
  // Walks label and pattern pairs and drops the patterns: "Programs|*.exe|All|*.*||" gives
  // "Programs|*|All|*". An empty label ends the list.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    if (!result.empty()) result += "|";
    result += parts[i] + "|*";
  }
  return result;
}

}  // namespace

CBrowserPage::CBrowserPage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  synchronizeBox_ = new wxCheckBox(this, kSynchronize, wxString::FromUTF8(kSynchronizeText));
  column->Add(synchronizeBox_, 0, wxALL, 10);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, kBrowserLabel, wxString::FromUTF8(kBrowserText)), 0,
           wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  browserEdit_ = new wxTextCtrl(this, kBrowser, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
  row->Add(browserEdit_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(new wxButton(this, kBrowse, wxString::FromUTF8(kBrowseText)), 0, wxALIGN_CENTER_VERTICAL);
  column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizer(column);

  Bind(wxEVT_BUTTON, &CBrowserPage::OnBrowse, this, kBrowse);
  browserEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { SetModified(true); });
  synchronizeBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetModified(true); });
}

void CBrowserPage::OnInitDialog() {
  // The edit shows the application this object reports, not the stored option itself; OnOK
  // compares with the same source.
  const CHelperApp helper(std::string(), false);
  browser = wxString::FromUTF8(helper.application.c_str());
  synchronize = GetOption(kOptSynchronizeBrowser, kOptInt).number;
  UpdateData(false);
}

void CBrowserPage::OnOK() {
  UpdateData(true);
  const CHelperApp helper(std::string(), false);
  const std::string typed = browser.utf8_string();
  // Text that was not changed is not written, so pressing OK does not turn the application merely
  // shown into a stored choice. The synchronize option is written each time.
  if (typed != helper.application) SetOption(kOptDefaultBrowser, kOptText, typed);
  SetOption(kOptSynchronizeBrowser, kOptInt, synchronize);
  SetModified(false);
}

void CBrowserPage::UpdateData(bool fromControls) {
  if (fromControls) {
    synchronize = synchronizeBox_->GetValue() ? 1 : 0;
    browser = browserEdit_->GetValue();
  } else {
    synchronizeBox_->SetValue(synchronize != 0);
    browserEdit_->ChangeValue(browser);  // no change event: nothing was edited
  }
}

void CBrowserPage::SetModified(bool modified) {
  modified_ = modified;
  // Under any other top-level window the cast gives null, and only the page's own flag changes.
  if (auto* sheet = dynamic_cast<CProgramOptionsSheet*>(wxGetTopLevelParent(this)))
    sheet->PageModified(modified);
}

void CBrowserPage::OnBrowse(wxCommandEvent&) {
  // Fetches unsaved edits first. The dialog then starts from the typed path, and the
  // UpdateData(false) below does not put the check box back to an older state.
  UpdateData(true);
  PathRequest request;
  request.kind = PathRequest::kOpenFile;
  request.parent = this;
  request.title = wxString::FromUTF8(LoadString(ids::kOpenApplication));
  request.wildcard = EveryFileFilter(LoadString(ids::kProgramsFilter));
  // The current program is offered only where its folder exists.
  const wxFileName current(browser);
  // A bare program name such as "nav" is not absolute, so the dialog opens without a suggested
  // folder or name.
  if (!browser.empty() && current.IsAbsolute() && wxFileName::DirExists(current.GetPath())) {
    request.initialFolder = current.GetPath();
    request.initialName = current.GetFullName();
  }
  if (const std::optional<wxString> chosen = AskForPath(request)) {
    browser = *chosen;
    UpdateData(false);
    // Needed because ChangeValue sends no event, so the edit's own handler does not mark the page.
    // A cancelled dialog skips all three steps.
    SetModified(true);
  }
  browserEdit_->SetFocus();
}

// ---------------------------------------------------------------------------

CProgramOptionsSheet::CProgramOptionsSheet(int captionId, wxWindow* parent, int firstPage)
    : wxPropertySheetDialog(parent, wxID_ANY, wxString::FromUTF8(LoadString(captionId))) {
  // The book is the page's parent and destroys it, so the sheet must not delete it.
  browserPage = new CBrowserPage(GetBookCtrl());
  GetBookCtrl()->AddPage(browserPage, wxString::FromUTF8(kPageCaption));
  CreateButtons(wxOK | wxCANCEL | wxAPPLY);
  LayoutDialog();
  browserPage->OnInitDialog();
  // Needs the buttons made by CreateButtons above; Apply starts disabled until something is
  // edited.
  PageModified(false);
  // A negative or too large index leaves the book's own selection; the sign test comes first
  // because the cast would make a negative number huge.
  if (firstPage >= 0 && static_cast<size_t>(firstPage) < GetBookCtrl()->GetPageCount())
    GetBookCtrl()->SetSelection(static_cast<size_t>(firstPage));
  Bind(wxEVT_BUTTON, &CProgramOptionsSheet::OnOk, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CProgramOptionsSheet::OnApply, this, wxID_APPLY);
}

void CProgramOptionsSheet::PageModified(bool modified) {
  if (wxWindow* apply = FindWindow(wxID_APPLY)) apply->Enable(modified);
}

void CProgramOptionsSheet::OnOk(wxCommandEvent&) {
  // Values are stored before the dialog closes, while the controls still exist to be read.
  browserPage->OnOK();
  EndModal(wxID_OK);
}

// The sheet stays open, and OnOK's SetModified(false) disables Apply again until the next edit.
void CProgramOptionsSheet::OnApply(wxCommandEvent&) { browserPage->OnOK(); }

void ShowProgramOptions(wxWindow* parent) {
  // The sheet can live on the stack because ShowModal returns only once it is closed.
  CProgramOptionsSheet sheet(ids::kBrowserConfiguration, parent, 0);
  sheet.ShowModal();
}
