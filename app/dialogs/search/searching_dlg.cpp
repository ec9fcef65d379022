/*
 * Runs one search while a modal dialog shows its progress. OnInitDialog queues RunSearch, which
 * moves the criteria into a query and lets it run to its end inside that one call. The query calls
 * SearchProgress back, which collects the hits, keeps the position and the count, and from time to
 * time has ShowProgress display them. Since the criteria are moved out, one dialog object serves
 * one search.
 */
#include "dialogs/search/searching_dlg.h"

#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/busy_state.h"
#include "dialogs/search/search_document.h"
#include "dialogs/search/search_tables.h"
#include "model/site.h"
#include "res/map_command_strings.h"
#include "res/strings.h"

namespace {

constexpr auto kPaintInterval = std::chrono::milliseconds(100);
// Position & 63 is 0 at 64, 128, 192 and so on; the mask must stay one less than a power of two
// for such even steps.
constexpr int32_t kClockMask = 63;
constexpr int kDescriptionWidth = 420;  // device-independent pixels

// The busy state's pump: the search lets only paint events through, at
// its own pace (ShowProgress).
int NoPump(PumpDescriptor*) { return 1; }

}  // namespace

CSearchingDlg::CSearchingDlg(CSearchDocument& document, wxWindow* parent,
                             const wxString& description, std::unique_ptr<CSearchCriterion> first,
                             std::unique_ptr<CSearchCriterion> second, uint32_t combine,
                             uint32_t scope)
    : wxDialog(parent, wxID_ANY, "Searching", wxDefaultPosition, wxDefaultSize, wxCAPTION),
      document_(document),
      description_(description),
      first_(std::move(first)),
      second_(std::move(second)),
      combine_(combine),
      scope_(scope),
      results_(std::make_unique<ObjectList>()) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  descriptionLabel_ = new wxStaticText(this, kDescription, wxString());
  column->Add(descriptionLabel_, 0, wxEXPAND | wxALL, FromDIP(12));
  progressBar_ = new wxGauge(this, kProgressBar, 100, wxDefaultPosition,
                             FromDIP(wxSize(kDescriptionWidth, -1)), wxGA_HORIZONTAL | wxGA_SMOOTH);
  column->Add(progressBar_, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(12));
  foundLabel_ = new wxStaticText(this, kFoundCount, wxString());
  column->Add(foundLabel_, 0, wxEXPAND | wxALL, FromDIP(12));
  foundLabel_->SetLabel(wxString::Format(wxString::FromUTF8(LoadString(ids::kObjectsFound)), 0L));
  descriptionLabel_->SetLabel(description_);
  // Wrapping must follow SetLabel, as it breaks the text then present, and precede SetSizerAndFit,
  // which sizes the dialog to the wrapped lines.
  descriptionLabel_->Wrap(FromDIP(kDescriptionWidth));
  SetSizerAndFit(column);
  CentreOnParent();

  Bind(wxEVT_INIT_DIALOG, &CSearchingDlg::OnInitDialog, this);
}

CSearchingDlg::~CSearchingDlg() = default;

void CSearchingDlg::OnInitDialog(wxInitDialogEvent&) {
  // The search starts once the dialog is up.
  CallAfter(&CSearchingDlg::RunSearch);
}

void CSearchingDlg::RunSearch() {
  {
    // No map or window may close under the search.
    PumpDescriptor descriptor{&NoPump, this, this, 1};
    // The enclosing block ends the busy state before EndModal is called, since no window may close
    // while it lasts.
    CBusyState busy(&descriptor);
    lastPaint_ = std::chrono::steady_clock::now();

    CSearchQuery query(&CSearchingDlg::SearchProgress, this);
    query.AddCriterion(std::move(first_));
    if (second_) {
      query.AddCriterion(std::move(second_));
      query.Combine = combine_;
    }
    if (scope_ == search::kScopeEntire || scope_ == search::kScopeVisible) {
      // Without a map, or below without a shown list, nothing is examined; the dialog still ends
      // with wxID_OK and the result list stays empty.
      if (SITE* map = document_.SearchedMap()) query.Search(*map, static_cast<int32_t>(scope_), nullptr);
    } else if (scope_ == search::kScopeResults) {
      if (const ObjectList* shown = document_.ShownResults()) query.MatchList(*shown);
    }
  }
  ShowProgress();
  EndModal(wxID_OK);
}

uint32_t CSearchingDlg::SearchProgress(CSearchQuery* query) {
  auto* dialog = static_cast<CSearchingDlg*>(query->Context);
  // The total is taken once, at the first object; until then the bar keeps the range of 100 it was
  // created with.
  if (query->Position == 1) dialog->progressBar_->SetRange(query->Total > 0 ? query->Total : 1);
  dialog->position_ = query->Position;
  // Hits are recorded before the clock test, which returns early for 63 of 64 positions; placed
  // after it, most hits would be lost.
  if (query->CurrentHit) {
    ++dialog->found_;
    lst_Append(dialog->results_.get(), query->CurrentHit);
  }
  // The clock is read every few objects only: matching one takes far less
  // than reading it.
  if ((query->Position & kClockMask) != 0) return 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - dialog->lastPaint_ >= kPaintInterval) {
    dialog->lastPaint_ = now;
    dialog->ShowProgress();
    // Only events of the UI category are handled here; user input stays queued until the search is
    // over.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
  }
  return 0;
}

void CSearchingDlg::ShowProgress() {
  // A gauge takes values up to its range only, so a position beyond it leaves the bar where it
  // was.
  if (position_ <= progressBar_->GetRange()) progressBar_->SetValue(position_);
  foundLabel_->SetLabel(
      wxString::Format(wxString::FromUTF8(LoadString(ids::kObjectsFound)), found_));
}
