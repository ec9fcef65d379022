/*
 * Runs two modal dialogs in turn, the choice and then the compare itself.
 */
#include "dialogs/compare/compare_command.h"

#include "dialogs/compare/compare_progress_dlg.h"
#include "dialogs/compare/compare_update_dlg.h"

bool RunCompareAndUpdate(wxWindow* parent, const std::vector<CompareWindow>& windows) {
  CCompareUpdateDlg choice(parent, windows);
  if (choice.ShowModal() != wxID_OK) return false;
  CCompareProgressDlg progress(choice.sourceView, choice.targetView, parent);
  // These must be set before ShowModal, which reads them to decide which report lists to make.
  progress.update = choice.update;
  progress.reportChangedAndNew = choice.reportChangedAndNew;
  progress.reportOrphaned = choice.reportOrphaned;
  progress.ShowModal();
  return true;
}
