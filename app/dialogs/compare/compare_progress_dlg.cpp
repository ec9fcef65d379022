/*
 * Runs a long compare on the user-interface thread while keeping its dialog responsive. ShowModal
 * prepares the report lists and queues OnStartRun, which calls the engine and stays in that call
 * until the run is over. The engine calls CompareProgress back, which moves the bar, pumps events
 * now and then, and answers whether to go on. A disabled Cancel button is the stop signal between
 * the event handlers and that callback. The final callback hands out the reports and ends the
 * dialog.
 */
#include "dialogs/dialog_buttons.h"
#include "dialogs/compare/compare_progress_dlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/busy_state.h"
#include "dialogs/common/message_box.h"
#include "document/progress.h"
#include "model/site.h"
#include "res/map_command_strings.h"

namespace {

// The dialog's texts (its template).
constexpr const char* kCaption = "Updating...";
constexpr const char* kSourceText = "Source Vistrel: ";
constexpr const char* kTargetText = "Target Vistrel:";
constexpr const char* kCancelText = "Cancel";

constexpr int kBarWidth = 320;  // device-independent pixels
constexpr auto kDrainInterval = std::chrono::milliseconds(50);
constexpr int kGoOn = 2;
// Masks the low six bits, so the clock is read when `done` is 0, 64, 128 and so on.
constexpr uint32_t kClockMask = 63;

}  // namespace

CCompareProgressDlg::CCompareProgressDlg(CCompareView* source, CCompareView* target,
                                         wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kCaption), source_(source), target_(target) {
  const int gap = FromDIP(6);
  const int margin = FromDIP(12);
  auto* names = new wxFlexGridSizer(2, gap, gap);
  names->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kSourceText)));
  sourceName_ = new wxStaticText(this, kSourceName, wxString());
  names->Add(sourceName_, 0, wxEXPAND);
  names->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(kTargetText)));
  targetName_ = new wxStaticText(this, kTargetName, wxString());
  names->Add(targetName_, 0, wxEXPAND);
  names->AddGrowableCol(1);

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(names, 0, wxEXPAND | wxLEFT | wxTOP | wxRIGHT, margin);
  status_ = new wxStaticText(this, kStatus, wxString());
  column->Add(status_, 0, wxEXPAND | wxLEFT | wxTOP | wxRIGHT, margin);
  progressBar_ = new wxGauge(this, kProgressBar, 100, wxDefaultPosition,
                             FromDIP(wxSize(kBarWidth, -1)), wxGA_HORIZONTAL | wxGA_SMOOTH);
  column->Add(progressBar_, 0, wxEXPAND | wxLEFT | wxTOP | wxRIGHT, margin);
  auto* cancel = NewDialogButton(this, wxID_CANCEL, kCancelText);
  cancel_ = cancel;
  column->Add(cancel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, margin);
  SetSizerAndFit(column);
  CentreOnParent();

  Bind(wxEVT_BUTTON, &CCompareProgressDlg::OnCancel, this, wxID_CANCEL);
  // The close box: the busy state refuses it during the run (and stops
  // the run); the dialog ends itself at the end.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (event.CanVeto()) {
      event.Veto();
      if (cancel_) cancel_->Disable();
    }
  });
}

CCompareProgressDlg::~CCompareProgressDlg() = default;

int CCompareProgressDlg::ShowModal() {
  // Comes first because the base call returns only when the dialog has ended.
  OnInitDialog();
  return wxDialog::ShowModal();
}

void CCompareProgressDlg::OnInitDialog() {
  newList_.reset();
  changedList_.reset();
  orphanList_.reset();
  // The new and changed lists are made together or not at all; MakeReports relies on this and
  // tests only changedList_.
  if (reportChangedAndNew) {
    newList_ = std::make_unique<ObjectList>();
    changedList_ = std::make_unique<ObjectList>();
  }
  if (reportOrphaned) orphanList_ = std::make_unique<ObjectList>();
  // Queued rather than called, so that the run starts inside the modal loop, where EndModal has a
  // loop to end.
  CallAfter(&CCompareProgressDlg::OnStartRun);
}

void CCompareProgressDlg::OnStartRun() {
  const bool reports = reportChangedAndNew || reportOrphaned;
  SetTitle(StringText(reports ? ids::kComparingCaption : ids::kUpdatingCaption));
  sourceName_->SetLabel(source_ ? source_->DocumentTitle() : wxString());
  targetName_->SetLabel(target_ ? target_->DocumentTitle() : wxString());
  SITE* sourceMap = source_ ? source_->Map() : nullptr;
  SITE* targetMap = target_ ? target_->Map() : nullptr;
  // Ends before any busy state exists, so there is nothing to undo.
  if (!sourceMap || !targetMap) {
    EndModal(wxID_CANCEL);
    return;
  }

  pump_ = PumpDescriptor{&CBusyState::DefaultPump, this, this, 1};
  busy_ = std::make_unique<CBusyState>(&pump_);
  lastDrain_ = std::chrono::steady_clock::now();
  CompareOptions options;
  // The engine gets plain pointers, null for a report not asked for. The dialog stays the owner,
  // and MakeReports moves or frees the lists within the final callback, so they must not be used
  // after it.
  options.Updating(update ? 1 : 0).Lists(newList_.get(), changedList_.get(), orphanList_.get());
  targetMap->Compare(*sourceMap, options, &CCompareProgressDlg::CompareProgress, this);
  busy_.reset();  // the final callback ended it already
}

void CCompareProgressDlg::OnCancel(wxCommandEvent&) {
  // The run sees it at its next callback; the dialog ends there.
  if (cancel_) cancel_->Disable();
}

bool CCompareProgressDlg::CancelPressed() const {
  // Cancel and the close box disable the button, and a pump can clear continueFlag; any of these
  // stops the run.
  return !cancel_ || !cancel_->IsEnabled() || pump_.continueFlag == 0;
}

int CCompareProgressDlg::CompareProgress(void* context, int state, uint32_t done, uint32_t total) {
  auto* dialog = static_cast<CCompareProgressDlg*>(context);
  const bool final = state == kProgressFinished || state == kProgressStopped;
  // The clock is read every few objects only: the walk takes well under a
  // microsecond per object.
  const bool look = (done & kClockMask) == 0;
  const auto now = look ? std::chrono::steady_clock::now() : dialog->lastDrain_;
  // When the clock was not read, `now` equals lastDrain_ and `look` is false, so no pump takes
  // place.
  const bool drain = look && now - dialog->lastDrain_ >= kDrainInterval;

  if (drain || final || done == 0) {
    // A total of 0 gives range 1, so the bar has a valid range. The value is held to the range:
    // 640 done of 500 shows 500.
    const int range = total > 0 ? static_cast<int>(std::min<uint32_t>(total, INT32_MAX)) : 1;
    if (dialog->progressBar_->GetRange() != range) dialog->progressBar_->SetRange(range);
    dialog->progressBar_->SetValue(static_cast<int>(std::min<uint32_t>(done, uint32_t(range))));
  }
  // The caption changes once, halfway: with a total of 1000 at the first callback where `done` is
  // 500 or more. Without reports it has read as updating from the start, so only the flag is set.
  if (!dialog->captionSwitched_ && done >= total / 2 && dialog->update) {
    dialog->captionSwitched_ = true;
    if (dialog->reportChangedAndNew || dialog->reportOrphaned)
      dialog->SetTitle(StringText(ids::kUpdatingCaption));
  }
  if (drain && !final) {
    dialog->lastDrain_ = now;
    CBusyState::DefaultPump(&dialog->pump_);
    // Read again after the pump, so the 50 ms count from its end and a slow pump is not followed
    // at once by another.
    dialog->lastDrain_ = std::chrono::steady_clock::now();
  }

  // A stopped run comes here too: its lists are reported as they stand, the tree is refreshed, and
  // the dialog still answers wxID_OK.
  if (final) {
    // Ended first, so that the results windows open outside the busy state.
    dialog->busy_.reset();
    dialog->MakeReports();
    if (dialog->target_) dialog->target_->RefreshTree();
    dialog->EndModal(wxID_OK);
    return kProgressStop;
  }
  if (state != kProgressWorking) return kProgressStop;
  // Carries a stop requested through the pump over to the button, so the user sees that it was
  // taken.
  if (dialog->pump_.continueFlag == 0 && dialog->cancel_) dialog->cancel_->Disable();
  return dialog->CancelPressed() ? kProgressStop : kGoOn;
}

void CCompareProgressDlg::MakeReports() {
  if (changedList_) {
    // Joined first, so that new and changed objects share one report.
    lst_Concat(changedList_.get(), newList_.get());
    // An empty list opens no window and is freed by the reset below; after a move that reset does
    // nothing.
    if (changedList_->count > 0 && target_)
      target_->ShowReport(std::move(changedList_), StringText(ids::kChangedAndNewTitle));
    changedList_.reset();
    newList_.reset();
  }
  if (orphanList_) {
    if (orphanList_->count > 0 && source_)
      source_->ShowReport(std::move(orphanList_), StringText(ids::kOrphanedTitle));
    orphanList_.reset();
  }
}
