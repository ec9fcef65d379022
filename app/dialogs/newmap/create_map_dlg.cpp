/*
 * Runs the Create Map dialog from stored settings to a finished map in the document. Opening loads
 * the settings into the public entry fields and from there into the controls; Browse and OK first
 * read the controls back, so the fields are current only after such a transfer. OK builds the map,
 * takes its server record and hands both to the shared completion, which ends the dialog with 1,
 * while cancelling or running out of memory ends it with 0. The last gateway folder is shared by
 * all instances and lasts as long as the program runs.
 */
#include "dialogs/newmap/create_map_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <new>
#include <string>

#include "core/edition.h"
#include "core/fenwold_app.h"
#include "core/path_dialogs.h"
#include "core/settings.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/newmap/directory_dialog.h"
#include "dialogs/newmap/new_map_document.h"
#include "document/defaults_files.h"
#include "frame/status_prompt.h"
#include "model/site.h"
#include "res/strings.h"

namespace {

// Made on first use and returned by reference, so callers read and change the same string. It is
// not among the settings that SaveSettings writes.
wxString& LastGatewayFolderText() {
  static wxString folder;
  return folder;
}

wxString TitleOf(int templateId) {
  return templateId == newmapdlg::kNewMapTemplate ? "New Map" : "Create Map";
}

std::string Utf8(const wxString& text) { return text.utf8_string(); }

}  // namespace

// Only template 138 gets its controls here. With 139 the control pointers stay null, so that
// dialog has to bring its own controls and its own OnInitDialog and UpdateOkButton, which use
// these pointers unchecked.
CCreateMapDlg::CCreateMapDlg(CNewMapDocument* document, int templateId, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, TitleOf(templateId)), document_(document) {
  if (templateId == newmapdlg::kCreateMapTemplate) BuildCreateMapTemplate();
  // The handlers are virtual, and a bound pointer to a virtual method calls the override, so a
  // derived dialog need not bind them again. None of them calls Skip, so wxDialog's own handling,
  // which would end the dialog with the button's id, does not follow.
  Bind(wxEVT_INIT_DIALOG, &CCreateMapDlg::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CCreateMapDlg::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CCreateMapDlg::OnCancel, this, wxID_CANCEL);
}

CCreateMapDlg::~CCreateMapDlg() = default;

void CCreateMapDlg::BuildCreateMapTemplate() {
  // Horizontal dialog units are quarters of the average character width, so the fields grow with
  // the font: at 8 pixels a character, 130 units give 130 * 8 / 4 = 260 pixels.
  const auto dlu = [this](int x) { return ConvertDialogToPixels(wxSize(x, 0)).x; };
  const int gap = FromDIP(4);
  // Created in the template's order, which is the order of the Tab key.
  auto* homeLabel = new wxStaticText(this, wxID_ANY, "Home &Page Path and File Name:");
  homePathEdit_ = new wxTextCtrl(this, newmapdlg::kHomePath, "", wxDefaultPosition,
                                 wxSize(dlu(130), -1));
  homePathEdit_->SetMaxLength(newmapdlg::kMaxPathLength);
  auto* browseHome = new wxButton(this, newmapdlg::kBrowseHomePage, "&Browse...");
  auto* domainLabel = new wxStaticText(this, wxID_ANY, "&Domain:");
  domainEdit_ = new wxTextCtrl(this, newmapdlg::kDomain, "", wxDefaultPosition, wxSize(dlu(130), -1));
  domainEdit_->SetMaxLength(newmapdlg::kMaxAddressLength);
  exploreSiteBox_ = new wxCheckBox(this, newmapdlg::kExploreSite, "E&xplore Site");
  okButton_ = NewDialogButton(this, wxID_OK, "OK");
  cancelButton_ = NewDialogButton(this, wxID_CANCEL, "Cancel");
  auto* options = new wxButton(this, newmapdlg::kOptions, "&Options >>");
  auto* help = NewDialogButton(this, newmapdlg::kHelp, "&Help");
  help->Disable();  // there is no help viewer
  auto* cgiLabel = new wxStaticText(this, wxID_ANY, "&CGI Bin Directory");
  cgiDirEdit_ = new wxTextCtrl(this, newmapdlg::kCgiDirectory, "", wxDefaultPosition,
                               wxSize(dlu(130), -1));
  cgiDirEdit_->SetMaxLength(newmapdlg::kMaxPathLength);
  auto* browseCgi = new wxButton(this, newmapdlg::kBrowseCgiDirectory, "B&rowse...");

  auto* fields = new wxBoxSizer(wxVERTICAL);
  fields->Add(homeLabel);
  auto* homeRow = new wxBoxSizer(wxHORIZONTAL);
  homeRow->Add(homePathEdit_, 1, wxALIGN_CENTRE_VERTICAL);
  homeRow->Add(browseHome, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, gap);
  fields->Add(homeRow, 0, wxEXPAND | wxTOP, gap / 2);
  fields->Add(domainLabel, 0, wxTOP, 2 * gap);
  fields->Add(domainEdit_, 0, wxTOP, gap / 2);
  fields->Add(exploreSiteBox_, 0, wxTOP, 2 * gap);

  // The Help button ends the compact form: the folder of the gateway
  // programs lies right of it.
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  buttons->Add(okButton_, 0, wxEXPAND);
  buttons->Add(cancelButton_, 0, wxEXPAND | wxTOP, gap);
  buttons->Add(options, 0, wxEXPAND | wxTOP, 3 * gap);
  buttons->Add(help, 0, wxEXPAND | wxTOP, 3 * gap);

  // The gateway column starts at the height of the Cancel button, as in
  // the template.
  auto* gateways = new wxBoxSizer(wxVERTICAL);
  gateways->AddSpacer(FromDIP(8));
  gateways->Add(cgiLabel);
  auto* cgiRow = new wxBoxSizer(wxHORIZONTAL);
  cgiRow->Add(cgiDirEdit_, 1, wxALIGN_CENTRE_VERTICAL);
  cgiRow->Add(browseCgi, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, gap);
  gateways->Add(cgiRow, 0, wxEXPAND | wxTOP, gap / 2);

  auto* whole = new wxBoxSizer(wxHORIZONTAL);
  whole->Add(fields, 0, wxALL, FromDIP(10));
  whole->Add(buttons, 0, wxTOP | wxBOTTOM, FromDIP(10));
  whole->AddSpacer(FromDIP(24));
  // Far enough right of the Help button that the compact form shows none
  // of it.
  whole->Add(gateways, 0, wxTOP | wxBOTTOM | wxRIGHT, FromDIP(10));
  whole->AddSpacer(FromDIP(6));
  SetSizerAndFit(whole);
  CentreOnParent();

  expander_.Init(this, newmapdlg::kOptions, newmapdlg::kHelp);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { expander_.Toggle(); }, newmapdlg::kOptions);
  Bind(wxEVT_BUTTON, &CCreateMapDlg::OnBrowseHomePage, this, newmapdlg::kBrowseHomePage);
  Bind(wxEVT_BUTTON, &CCreateMapDlg::OnBrowseCgiDirectory, this, newmapdlg::kBrowseCgiDirectory);
  // Only these two entries decide whether OK is enabled. The gateway folder is optional and needs
  // no handler.
  for (wxTextCtrl* edit : {homePathEdit_, domainEdit_})
    edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOkButton(); });
}

// ChangeValue sends no text event, unlike SetValue, so UpdateOkButton does not run by itself; a
// caller that may have changed the domain or home page must call it afterwards. The null checks
// let a dialog without these controls use the method too.
bool CCreateMapDlg::TransferDataToWindow() {
  if (domainEdit_) domainEdit_->ChangeValue(domain);
  if (homePathEdit_) homePathEdit_->ChangeValue(homePath);
  if (exploreSiteBox_) exploreSiteBox_->SetValue(exploreSite != 0);
  if (cgiDirEdit_) cgiDirEdit_->ChangeValue(cgiDir);
  return true;
}

bool CCreateMapDlg::TransferDataFromWindow() {
  if (domainEdit_) domain = domainEdit_->GetValue();
  if (homePathEdit_) homePath = homePathEdit_->GetValue();
  // Stored as 1 or 0 whatever number was loaded: a setting of 5 shows a ticked box and comes back
  // as 1.
  if (exploreSiteBox_) exploreSite = exploreSiteBox_->GetValue() ? 1 : 0;
  if (cgiDirEdit_) cgiDir = cgiDirEdit_->GetValue();
  return true;
}

const wxString& CCreateMapDlg::LastGatewayFolder() { return LastGatewayFolderText(); }

void CCreateMapDlg::ForgetLastGatewayFolder() { LastGatewayFolderText().clear(); }

// Writes the fields, not the controls, so TransferDataFromWindow must have run first. The gateway
// folder is not stored.
void CCreateMapDlg::SaveSettings() {
  SetOption(kOptExploreSite, kOptInt, exploreSite);
  SetOption(kOptHomePage, kOptText, Utf8(homePath));
  SetOption(kOptDomain, kOptText, Utf8(domain));
}

// Tests only for empty text: a domain of "a" with an empty home page keeps OK disabled, while a
// single space counts as filled in.
void CCreateMapDlg::UpdateOkButton() {
  const bool complete = !domainEdit_->IsEmpty() && !homePathEdit_->IsEmpty();
  if (complete) {
    okButton_->Enable();
    okButton_->SetDefault();
  } else {
    // The default moves to Cancel before OK is disabled, so the Enter key is never tied to a
    // disabled button.
    cancelButton_->SetDefault();
    okButton_->Disable();
  }
}

void CCreateMapDlg::OnInitDialog(wxInitDialogEvent&) {
  exploreSite = GetOption(kOptExploreSite, kOptInt).number;
  homePath = wxString::FromUTF8(GetOption(kOptHomePage, kOptText).text);
  domain = wxString::FromUTF8(GetOption(kOptDomain, kOptText).text);
  // No setting holds this folder, so each dialog starts with it empty; the last one chosen serves
  // only as the starting point of Browse.
  cgiDir.clear();
  // Needed here because this handler replaces the default one, which would have made the transfer.
  // UpdateOkButton has to follow it, as filling the controls raises no text event.
  TransferDataToWindow();
  UpdateOkButton();
  expander_.Toggle();  // opens compact
  homePathEdit_->SetFocus();  // the first control, as the Tab key orders them
}

void CCreateMapDlg::OnBrowseHomePage(wxCommandEvent&) {
  // The dialog starts at the home page as last exchanged with the
  // controls; what the user typed since stays in the other entries.
  const wxFileName last(homePath);
  TransferDataFromWindow();
  PathRequest request;
  request.kind = PathRequest::kOpenFile;
  request.parent = this;
  request.title = "Open";
  request.wildcard = "HTML Pages (*.htm,*.html)|*.htm;*.html;*.HTM;*.HTML|All Files (*.*)|*.*";
  // A path whose folder does not exist opens the dialog with an empty name.
  if (!homePath.empty() && last.DirExists()) {
    request.initialFolder = last.GetPath();
    request.initialName = last.GetFullName();
  }
  const std::optional<wxString> chosen = AskForPath(request);
  // After a cancel the fields already hold what was typed, so the next Browse starts from that
  // path.
  if (!chosen) return;
  homePath = *chosen;
  TransferDataToWindow();
  UpdateOkButton();
}

void CCreateMapDlg::OnBrowseCgiDirectory(wxCommandEvent&) {
  CDirectoryDialog chooser(wxString(), LastGatewayFolderText(), this);
  if (chooser.DoModal() != 1) return;
  // The order matters: reading the controls after GetPathName would overwrite the chosen folder
  // with the old text, and not reading them at all would lose what was typed in the other entries.
  TransferDataFromWindow();
  chooser.GetPathName(cgiDir);
  LastGatewayFolderText() = cgiDir;
  TransferDataToWindow();
}

void CCreateMapDlg::OnOK(wxCommandEvent&) {
  TransferDataFromWindow();
  std::unique_ptr<SITE> map;
  try {
    const std::string cgi = Utf8(cgiDir);
    // The temporary strings live until the whole statement ends, so their pointers stay valid
    // throughout the constructor. An empty gateway folder is passed as null, not as an empty
    // string.
    map = std::make_unique<SITE>(Utf8(domain).c_str(), Utf8(homePath).c_str(),
                                 cgi.empty() ? nullptr : cgi.c_str());
  } catch (const std::bad_alloc&) {
    FailNewMap();
    return;
  }
  // The map refers to its server by plain pointer. Ownership is taken here so that the record can
  // travel beside the map into the document.
  std::unique_ptr<SERVER> server(map->Server);
  CompleteNewMap(std::move(map), std::move(server));
}

void CCreateMapDlg::OnCancel(wxCommandEvent&) {
  SetStatusPrompt(std::string());
  // Ends with 0, not wxID_CANCEL, since callers compare the result with 1. The settings keep their
  // earlier entries.
  EndModal(0);
}

void CCreateMapDlg::CompleteNewMap(std::unique_ptr<SITE> map, std::unique_ptr<SERVER> server) {
  // Taken before the moves, which leave both parameters empty. The reference and the pointer below
  // are good only while the document keeps what it adopts.
  SITE& site = *map;
  const SERVER* record = server.get();
  document_->AdoptNewMap(std::move(map), std::move(server));
  // Runs after the adoption, so the defaults go into the map the document already holds.
  ApplyDefaultsToNewMap(site);
  // A missing server record or domain gives an empty title instead of reading through a null
  // pointer.
  document_->SetNewMapTitle(
      wxString::FromUTF8(record && record->ServerDomain ? record->ServerDomain : ""));
  SaveSettings();
  EndModal(1);
}

void CCreateMapDlg::FailNewMap() {
  const CFenwoldApp* app = TheApp();
  wxMessageBox(wxString::FromUTF8(LoadString(ids::kNewMapFailed)),
               wxString::FromUTF8(edition::Info(app ? app->Edition() : 0).title), wxOK, this);
  SetStatusPrompt(std::string());
  EndModal(0);
}
