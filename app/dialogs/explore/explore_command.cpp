/*
 * Chains the two modal dialogs, passing the first's answers to the second.
 */
#include "dialogs/explore/explore_command.h"

#include "dialogs/explore/explore_dlg.h"
#include "dialogs/explore/exploring_dlg.h"

bool RunExploreCommand(wxWindow* parent, SITE& map, PAGE* startPage) {
  CExploreDlg ask(parent);
  if (ask.ShowModal() != wxID_OK) return false;
  CExploringDlg exploring(parent, map, ask.verifyOtherSites != 0, ask.PageLimit(),
                          ask.LevelLimit(), startPage);
  exploring.ShowModal();
  // A run the user stopped also answers true.
  return true;
}
