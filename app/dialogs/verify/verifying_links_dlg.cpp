#include "dialogs/verify/verifying_links_dlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/busy_state.h"
#include "dialogs/dialog_buttons.h"
#include "model/site.h"

namespace {

// How often the count reaches the screen and the toolkit's idle-time work
// runs: links are walked far faster than a screen can show them.
constexpr std::chrono::milliseconds kPace{50};

}  // namespace

CVerifyingLinksDlg::CVerifyingLinksDlg(SITE& map, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Verifying Links..."),
      map_(map) {
  auto* label = new wxStaticText(this, wxID_ANY, "Links Verified: ");
  // Wide enough for any count; the text never resizes the dialog.
  countControl_ = new wxStaticText(this, verifyingdlg::kCount, "0", wxDefaultPosition,
                                   wxSize(GetTextExtent("0000000000").x, -1), wxST_NO_AUTORESIZE);
  cancelButton_ = NewDialogButton(this, wxID_CANCEL, "Cancel");

  auto* line = new wxBoxSizer(wxHORIZONTAL);
  line->Add(label, 0, wxALIGN_CENTRE_VERTICAL);
  line->Add(countControl_, 0, wxALIGN_CENTRE_VERTICAL);
  auto* whole = new wxBoxSizer(wxVERTICAL);
  whole->Add(line, 0, wxALL, FromDIP(12));
  whole->Add(cancelButton_, 0, wxALIGN_CENTRE_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
  SetSizerAndFit(whole);
  CentreOnParent();

  descriptor_ = PumpDescriptor{&CVerifyingLinksDlg::VerifyingPump, static_cast<wxWindow*>(this), this, 1};
  Bind(wxEVT_INIT_DIALOG, &CVerifyingLinksDlg::OnInitDialog, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  Bind(wxEVT_CHAR_HOOK, &CVerifyingLinksDlg::OnCharHook, this);
  Bind(wxEVT_CLOSE_WINDOW, &CVerifyingLinksDlg::OnClose, this);
}

bool CVerifyingLinksDlg::TransferDataToWindow() {
  if (countControl_->GetLabel() != countText_) countControl_->SetLabel(countText_);
  return true;
}

bool CVerifyingLinksDlg::TransferDataFromWindow() {
  countText_ = countControl_->GetLabel();
  return true;
}

void CVerifyingLinksDlg::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();  // the empty count goes to its control
  // The verification starts once the dialog is up and its loop runs.
  CallAfter(&CVerifyingLinksDlg::RunVerification);
}

void CVerifyingLinksDlg::RunVerification() {
  if (running_) return;
  running_ = true;
  TransferDataFromWindow();
  {
    descriptor_.continueFlag = 1;
    CBusyState busy(&descriptor_);
    const VerifyFlags links =
        VerifyFlags().With(Verify::kOffSite, offSite != 0).With(Verify::kOnSite, onSite != 0);
    map_.VerifyLinks(links, &CVerifyingLinksDlg::VerifyProgress, this);
  }
  running_ = false;
  EndModal(wxID_OK);
}

void CVerifyingLinksDlg::OnCancel() {
  if (cancelButton_->IsEnabled()) cancelButton_->Disable();
}

void CVerifyingLinksDlg::OnCharHook(wxKeyEvent& event) {
  // Escape is Cancel; it never ends the dialog while the engine runs.
  if (event.GetKeyCode() == WXK_ESCAPE) {
    OnCancel();
    return;
  }
  event.Skip();
}

void CVerifyingLinksDlg::OnClose(wxCloseEvent& event) {
  if (event.CanVeto()) event.Veto();
  OnCancel();
}

void CVerifyingLinksDlg::Pump() {
  // Every call takes the events that wait (input, painting, the fetch
  // layer's); the toolkit's idle-time work comes with the busy state's full
  // pump, at most every kPace.
  const auto now = std::chrono::steady_clock::now();
  if (now - fullPump_ >= kPace) {
    fullPump_ = now;
    CBusyState::DefaultPump(&descriptor_);
  } else if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
    if (loop->Pending() || (wxTheApp && wxTheApp->HasPendingEvents()))
      loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_CLIPBOARD);
  }
}

int CVerifyingLinksDlg::VerifyingPump(PumpDescriptor* descriptor) {
  auto* dialog = static_cast<CVerifyingLinksDlg*>(descriptor->context);
  dialog->Pump();
  if (descriptor->continueFlag == 0) dialog->OnCancel();
  if (!dialog->cancelButton_->IsEnabled()) descriptor->continueFlag = 0;
  return 1;
}

int CVerifyingLinksDlg::VerifyProgress(void* context, int state, uint32_t done, uint32_t) {
  auto* dialog = static_cast<CVerifyingLinksDlg*>(context);
  dialog->countText_ = wxString::Format("%u", done);
  // The count reaches its control at the pace a screen shows it, and at
  // the end.
  const auto now = std::chrono::steady_clock::now();
  if (state != kProgressWorking || now - dialog->countShown_ >= kPace) {
    dialog->countShown_ = now;
    dialog->TransferDataToWindow();
  }
  int answer = 0;
  if (state == kProgressWorking) answer = dialog->cancelButton_->IsEnabled() ? 2 : kProgressStop;
  VerifyingPump(&dialog->descriptor_);
  return answer;
}
