/*
 * Chains the two link verification dialogs and registers that sequence as a callback for the map
 * views.
 */
#include "dialogs/verify/verify_links.h"

#include "dialogs/verify/verify_links_dlg.h"
#include "dialogs/verify/verifying_links_dlg.h"
#include "document/map_dialogs.h"

bool RunVerifyLinks(SITE& map, wxWindow* parent) {
  CVerifyLinksDlg options(parent);
  CVerifyingLinksDlg verifying(map, parent);
  if (options.ShowModal() != wxID_OK) return false;
  // The verifying dialog reads both values when its run starts, so they must be set before its
  // ShowModal.
  verifying.offSite = options.offSite;
  verifying.onSite = options.onSite;
  verifying.ShowModal();
  return true;
}

void RegisterVerifyLinksDialogs() {
  MapDialogs().verifyLinks = [](const MapCommandContext& context) {
    return context.map != nullptr && RunVerifyLinks(*context.map, context.mainWindow);
  };
}
