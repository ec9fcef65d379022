#include "dialogs/newmap/new_map_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <new>
#include <string>

#include "core/busy_state.h"
#include "core/settings.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/newmap/creating_map_dlg.h"
#include "model/site.h"

CNewMapDlg::CNewMapDlg(CNewMapDocument* document, int templateId, wxWindow* parent)
    : CCreateMapDlg(document, templateId, parent) {
  const int gap = FromDIP(4);
  // Created in the template's order, which is the order of the Tab key.
  auto* label = new wxStaticText(this, wxID_ANY, "Home &Page Address (URL):");
  urlEdit_ = new wxTextCtrl(this, newmapdlg::kUrl, "", wxDefaultPosition,
                            wxSize(ConvertDialogToPixels(wxSize(180, 0)).x, -1));
  urlEdit_->SetMaxLength(newmapdlg::kMaxAddressLength);
  okButton_ = NewDialogButton(this, wxID_OK, "OK");
  cancelButton_ = NewDialogButton(this, wxID_CANCEL, "Cancel");
  auto* help = NewDialogButton(this, newmapdlg::kHelp, "&Help");
  help->Disable();  // there is no help viewer

  auto* fields = new wxBoxSizer(wxVERTICAL);
  fields->AddSpacer(FromDIP(6));
  fields->Add(label);
  fields->Add(urlEdit_, 0, wxEXPAND | wxTOP, gap / 2);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  buttons->Add(okButton_, 0, wxEXPAND);
  buttons->Add(cancelButton_, 0, wxEXPAND | wxTOP, gap);
  buttons->Add(help, 0, wxEXPAND | wxTOP, 3 * gap);
  auto* whole = new wxBoxSizer(wxHORIZONTAL);
  whole->Add(fields, 1, wxALL, FromDIP(10));
  whole->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
  SetSizerAndFit(whole);
  CentreOnParent();

  urlEdit_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOkButton(); });
}

bool CNewMapDlg::TransferDataToWindow() {
  urlEdit_->ChangeValue(url);
  return true;
}

bool CNewMapDlg::TransferDataFromWindow() {
  url = urlEdit_->GetValue();
  return true;
}

void CNewMapDlg::SaveSettings() {
  SetOption(kOptLastDomain, kOptText, AddressWithoutPassword(url).utf8_string());
}

void CNewMapDlg::UpdateOkButton() {
  if (!urlEdit_->IsEmpty()) {
    okButton_->Enable();
    okButton_->SetDefault();
  } else {
    cancelButton_->SetDefault();
    okButton_->Disable();
  }
}

void CNewMapDlg::OnInitDialog(wxInitDialogEvent&) {
  url = wxString::FromUTF8(GetOption(kOptLastDomain, kOptText).text);
  TransferDataToWindow();
  UpdateOkButton();
  urlEdit_->SetFocus();
}

int CNewMapDlg::CreatingMapPump(PumpDescriptor* descriptor) {
  CBusyState::DefaultPump(descriptor);
  auto* progress = static_cast<CCreatingMapDlg*>(descriptor->context);
  if (descriptor->continueFlag == 0) progress->Cancel();
  if (progress->cancelled) descriptor->continueFlag = 0;
  return 1;
}

void CNewMapDlg::OnOK(wxCommandEvent&) {
  TransferDataFromWindow();
  auto* progress = new CCreatingMapDlg(url);
  if (!progress->Create(this)) {
    delete progress;
    FailNewMap();
    return;
  }
  PumpDescriptor descriptor{&CNewMapDlg::CreatingMapPump,
                            static_cast<wxWindow*>(progress), progress, 1};
  std::unique_ptr<SITE> map;
  std::unique_ptr<SERVER> server;
  {
    CBusyState busy(&descriptor);
    try {
      const std::string address = url.utf8_string();
      const std::string root = rootPath.utf8_string();
      map = std::make_unique<SITE>(
          WebSiteStart(address.c_str())
              .KeepCopies(static_cast<uint8_t>(keepCopies != 0))
              .RootPath(root.empty() ? nullptr : root.c_str())
              .IgnoreRobots(static_cast<uint8_t>(obeyRobots ? 0 : 1))
              .TryPublishedMap(
                  static_cast<uint8_t>(GetOption(kOptOpenDefaultVistrel, kOptInt).number != 0)));
    } catch (const std::bad_alloc&) {
    }
    if (map) server.reset(map->Server);
    progress->Destroy();
    if (map && descriptor.continueFlag == 0) {
      map.reset();  // the map, then its server record
      server.reset();
      EndModal(0);
      return;
    }
  }
  if (!map) {
    FailNewMap();
    return;
  }
  CompleteNewMap(std::move(map), std::move(server));
}

wxString AddressWithoutPassword(const wxString& address) {
  const size_t scheme = address.find("://");
  const size_t start = scheme == wxString::npos ? 0 : scheme + 3;
  size_t end = address.find_first_of("/?#\\", start);
  if (end == wxString::npos) end = address.length();
  const size_t at = address.rfind('@', end == 0 ? 0 : end - 1);
  if (at == wxString::npos || at < start) return address;
  const size_t colon = address.find(':', start);
  if (colon == wxString::npos || colon > at) return address;
  return address.substr(0, colon) + address.substr(at);
}
