#pragma once
// The compare and update progress dialog (template 184): runs the engine's
// compare and update of two maps on the user-interface thread with a bar
// and a Cancel button, and at the end opens the reports as results windows
// of the two documents (changed and new objects in the target's, orphaned
// ones in the source's) and brings the target's tree up to date.
//
// From the start of the run to its final callback a busy state holds the
// program: no map or window can close while the engine walks both maps (a
// close is refused and stops the run); Escape and the close box do what
// Cancel does. The dialog ends only in the engine's final callback.
#include <wx/dialog.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "dialogs/compare/compare_view.h"
#include "fetch/http_fetch.h"

class CBusyState;
class wxGauge;
class wxStaticText;

class CCompareProgressDlg : public wxDialog {
 public:
  enum ControlId { kProgressBar = 1031, kSourceName = 1189, kTargetName = 1190, kStatus = 1191 };

  CCompareProgressDlg(CCompareView* source, CCompareView* target, wxWindow* parent);
  ~CCompareProgressDlg() override;

  int ShowModal() override;

  // Copied from the Compare and Update dialog before the run.
  int update = 0;
  int reportChangedAndNew = 0;
  int reportOrphaned = 0;

  // The engine's progress callback; `context` is the dialog.
  static int CompareProgress(void* context, int state, uint32_t done, uint32_t total);

  bool CaptionSwitched() const { return captionSwitched_; }

 private:
  void OnInitDialog();
  void OnStartRun();
  void OnCancel(wxCommandEvent& event);
  void MakeReports();
  bool CancelPressed() const;

  CCompareView* source_;
  CCompareView* target_;
  std::unique_ptr<ObjectList> newList_;
  std::unique_ptr<ObjectList> changedList_;
  std::unique_ptr<ObjectList> orphanList_;
  bool captionSwitched_ = false;
  wxWindow* cancel_ = nullptr;
  wxGauge* progressBar_ = nullptr;
  wxStaticText* sourceName_ = nullptr;
  wxStaticText* status_ = nullptr;
  wxStaticText* targetName_ = nullptr;
  PumpDescriptor pump_{};
  std::unique_ptr<CBusyState> busy_;
  std::chrono::steady_clock::time_point lastDrain_;
};
