#include "dialogs/explore/exploring_dlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>

#include "core/busy_state.h"
#include "core/edition.h"
#include "core/fenwold_app.h"
#include "frame/status_prompt.h"
#include "model/site.h"
#include "res/explore_texts.h"
#include "res/picture_bitmaps.h"

namespace {

// The count rows: label text and control id, in the template's order.
struct CountRow {
  int text;
  int id;
};
constexpr CountRow kCountRows[] = {
    {txt::kPagesCount, exploringdlg::kPages},       {txt::kLinksCount, exploringdlg::kLinks},
    {txt::kImagesCount, exploringdlg::kImages},     {txt::kGatewaysCount, exploringdlg::kGateways},
    {txt::kInternetCount, exploringdlg::kInternet}, {txt::kOtherCount, exploringdlg::kOther},
};

// How often the counts reach the screen and the toolkit's idle-time work
// runs: the robot's steps come far faster than a screen can show them.
constexpr std::chrono::milliseconds kPace{50};

// a + b, stopping at 0xFFFFFFFF (which the robot takes as no limit).
uint32_t AddLimit(uint32_t a, uint64_t b) {
  return static_cast<uint32_t>(std::min<uint64_t>(uint64_t(a) + b, 0xFFFFFFFFu));
}

}  // namespace

CExploringDlg::CExploringDlg(wxWindow* parent, SITE& map, bool checkExternal, uint32_t pageLimit,
                             uint32_t levelLimit, PAGE* startPage)
    : wxDialog(parent, wxID_ANY, txt::Get(txt::kExploringCaption), wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      map_(map),
      startPage_(startPage),
      checkExternal_(checkExternal),
      pageLimit_(pageLimit),
      levelLimit_(levelLimit) {
  counts_.fill("0");
  const CFenwoldApp* app = TheApp();
  const wxBitmap icon =
      res::ResourceIconBitmap(edition::Info(app ? app->Edition() : 0).frameResource);
  auto* picture = new wxStaticBitmap(this, wxID_ANY, icon);

  // Two columns of three counts; each count is wide enough for six digits
  // so that a growing number moves nothing.
  auto* grid = new wxFlexGridSizer(4, FromDIP(wxSize(6, 6)));
  const wxSize countSize(GetTextExtent("0000000").x, -1);
  for (size_t i = 0; i < std::size(kCountRows); ++i) {
    auto* label = new wxStaticText(this, wxID_ANY, txt::Get(kCountRows[i].text));
    countControls_[i] = new wxStaticText(this, kCountRows[i].id, counts_[i], wxDefaultPosition,
                                         countSize, wxST_NO_AUTORESIZE);
    grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(countControls_[i], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
  }
  stopButton_ = new wxButton(this, wxID_CANCEL, txt::Get(txt::kStop));
  stopButton_->SetDefault();

  auto* whole = new wxBoxSizer(wxHORIZONTAL);
  whole->Add(picture, 0, wxALL, FromDIP(10));
  whole->Add(grid, 1, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, FromDIP(10));
  whole->Add(stopButton_, 0, wxALL, FromDIP(10));
  SetSizerAndFit(whole);
  CentreOnParent();

  Bind(wxEVT_SHOW, &CExploringDlg::OnShown, this);
  Bind(wxEVT_BUTTON, &CExploringDlg::OnStop, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CExploringDlg::OnClose, this);
  Bind(wxEVT_CHAR_HOOK, &CExploringDlg::OnCharHook, this);
}

CExploringDlg::~CExploringDlg() = default;

std::array<wxString, 6> CExploringDlg::CountTexts() const { return counts_; }

void CExploringDlg::OnShown(wxShowEvent& event) {
  event.Skip();
  // The exploration starts once the dialog is up, and only once.
  if (event.IsShown() && !started_) {
    started_ = true;
    CallAfter([this] { RunExploration(); });
  }
}

void CExploringDlg::RunExploration() {
  if (running_) return;
  running_ = true;
  descriptor_ = PumpDescriptor{&CExploringDlg::ExplorePump, static_cast<wxWindow*>(this), this,
                               stopped_ ? 0 : 1};
  {
    CBusyState busy(&descriptor_);
    pageLimit_ = AddLimit(pageLimit_, map_.Pages.count);
    if (startPage_ && levelLimit_ != 0)
      levelLimit_ = AddLimit(levelLimit_, uint64_t(std::max<int32_t>(startPage_->Level, 0)));
    const int started = map_.Explore(checkExternal_ ? 1 : 0, static_cast<int32_t>(pageLimit_),
                                     static_cast<int32_t>(levelLimit_), nullptr, nullptr,
                                     startPage_);
    if (started == 1) {
      bool goOn = true;
      bool more = true;
      do {
        UpdateCounts();
        if (stopped_) goOn = false;
        more = map_.ExploreStep(goOn);
        ExplorePump(&descriptor_);
        if (stepObserver_) stepObserver_();
      } while (more);
    }
    UpdateCounts(true);
    SetStatusPrompt(std::string());
    EndModal(0);
  }
  running_ = false;
}

void CExploringDlg::UpdateCounts(bool force) {
  const uint32_t values[] = {map_.Pages.count,     map_.Links.count,
                             map_.Images.count,    map_.Gateways.count,
                             map_.Internet.count,  map_.CountMedia(nullptr, nullptr, nullptr, nullptr)};
  for (size_t i = 0; i < counts_.size(); ++i) counts_[i] = wxString::Format("%u", values[i]);
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - countsShown_ < kPace) return;
  countsShown_ = now;
  for (size_t i = 0; i < counts_.size(); ++i) {
    if (countControls_[i]->GetLabel() != counts_[i]) countControls_[i]->SetLabel(counts_[i]);
  }
}

void CExploringDlg::Pump() {
  // Every step takes the events that wait (input, painting, the fetch
  // layer's); the toolkit's idle-time work comes with the full pump, at
  // most every kPace.
  const auto now = std::chrono::steady_clock::now();
  if (now - fullPump_ >= kPace) {
    fullPump_ = now;
    PumpMessagesIfBusy();
  } else if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
    if (loop->Pending() || (wxTheApp && wxTheApp->HasPendingEvents()))
      loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_CLIPBOARD);
  }
}

int CExploringDlg::ExplorePump(PumpDescriptor* descriptor) {
  auto* dialog = static_cast<CExploringDlg*>(descriptor->context);
  dialog->Pump();
  // The busy gate answers Escape and the close box by clearing the flag:
  // for this dialog they are Stop.
  if (descriptor->continueFlag == 0 && !dialog->stopped_) dialog->Stop();
  descriptor->continueFlag = dialog->stopped_ ? 0 : 1;
  return 1;
}

void CExploringDlg::OnStop(wxCommandEvent&) { Stop(); }

void CExploringDlg::Stop() {
  if (stopped_) return;
  stopped_ = true;
  SetStatusPrompt(std::string());
  // Escape and the close box still reach the dialog.
  const bool hadFocus = wxWindow::FindFocus() == stopButton_;
  stopButton_->Disable();
  if (hadFocus) SetFocus();
}

void CExploringDlg::OnClose(wxCloseEvent& event) {
  // The dialog ends only when the robot has returned.
  Stop();
  if (event.CanVeto()) event.Veto();
}

void CExploringDlg::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    Stop();
    return;
  }
  event.Skip();
}
