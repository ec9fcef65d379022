#include "dialogs/newmap/new_map.h"

#include "dialogs/newmap/create_map_dlg.h"
#include "dialogs/newmap/new_map_dlg.h"

int RunNewMapDialog(int kind, CNewMapDocument& document, wxWindow* parent) {
  if (kind == 0) {
    CCreateMapDlg dialog(&document, newmapdlg::kCreateMapTemplate, parent);
    return dialog.ShowModal() == 1 ? 1 : 0;
  }
  if (kind == 1 || kind == -1) {
    CNewMapDlg dialog(&document, newmapdlg::kNewMapTemplate, parent);
    return dialog.ShowModal() == 1 ? 1 : 0;
  }
  return 0;
}
