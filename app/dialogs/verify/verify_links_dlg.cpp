/*
 * Lets the user choose which kinds of links to verify, starting from the stored choice. The values
 * pass through the public int members: OnInitDialog loads them from the settings,
 * TransferDataToWindow puts them into the check boxes, and OnOK reads the boxes back and stores
 * the result before closing.
 */
#include "dialogs/verify/verify_links_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "core/settings.h"
#include "dialogs/dialog_buttons.h"

CVerifyLinksDlg::CVerifyLinksDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Verify Links") {
  // In the template's order, which is the order of the Tab key.
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Verify");
  // The check boxes are children of the static box, as wxWidgets advises for controls laid out in
  // a wxStaticBoxSizer.
  wxStaticBox* box = group->GetStaticBox();
  onSiteBox_ = new wxCheckBox(box, verifydlg::kOnSite, "&OnSite Links");
  offSiteBox_ = new wxCheckBox(box, verifydlg::kOffSite, "O&ffSite Links");
  quillmarksBox_ = new wxCheckBox(box, verifydlg::kQuillmarks, "&Quillmarks");
  quillmarksBox_->Disable();
  for (wxCheckBox* check : {onSiteBox_, offSiteBox_, quillmarksBox_})
    group->Add(check, 0, wxALL, FromDIP(4));

  auto* verify = NewDialogButton(this, wxID_OK, "Verify");
  auto* cancel = NewDialogButton(this, wxID_CANCEL, "Cancel");
  auto* help = NewDialogButton(this, verifydlg::kHelp, "&Help");
  help->Disable();  // there is no help viewer
  verify->SetDefault();

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  for (wxButton* button : {verify, cancel})
    buttons->Add(button, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
  buttons->AddSpacer(FromDIP(8));
  buttons->Add(help, 0, wxEXPAND);

  auto* whole = new wxBoxSizer(wxHORIZONTAL);
  whole->Add(group, 1, wxEXPAND | wxALL, FromDIP(10));
  whole->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
  SetSizerAndFit(whole);
  CentreOnParent();

  Bind(wxEVT_INIT_DIALOG, &CVerifyLinksDlg::OnInitDialog, this);
  // Only wxID_OK is bound; wxDialog's own handling of wxID_CANCEL closes the dialog without
  // reaching OnOK, so the settings keep their values.
  Bind(wxEVT_BUTTON, &CVerifyLinksDlg::OnOK, this, wxID_OK);
}

bool CVerifyLinksDlg::TransferDataToWindow() {
  quillmarksBox_->SetValue(quillmarks != 0);
  offSiteBox_->SetValue(offSite != 0);
  onSiteBox_->SetValue(onSite != 0);
  return true;
}

bool CVerifyLinksDlg::TransferDataFromWindow() {
  quillmarks = quillmarksBox_->GetValue() ? 1 : 0;
  offSite = offSiteBox_->GetValue() ? 1 : 0;
  onSite = onSiteBox_->GetValue() ? 1 : 0;
  return true;
}

void CVerifyLinksDlg::OnInitDialog(wxInitDialogEvent& event) {
  // The members must be set before Skip, because the default handler it leads to calls
  // TransferDataToWindow. A nonzero setting counts as 1.
  onSite = GetOption(kOptVerifyOnsiteLinks, kOptInt).number != 0 ? 1 : 0;
  offSite = GetOption(kOptVerifyOffsiteLinks, kOptInt).number != 0 ? 1 : 0;
  event.Skip();  // the fields go to the controls
}

void CVerifyLinksDlg::OnOK(wxCommandEvent&) {
  // This has to come first: until it runs, the members still hold the values loaded at opening,
  // and those would be stored.
  TransferDataFromWindow();
  SetOption(kOptVerifyOnsiteLinks, kOptInt, onSite);
  SetOption(kOptVerifyOffsiteLinks, kOptInt, offSite);
  EndModal(wxID_OK);
}
