/*
 * Picks the new-map dialog by kind and connects it to a real document through a small adapter, so
 * the dialogs know only the CNewMapDocument interface. Registration puts this path behind the map
 * documents' entry point.
 */
#include "dialogs/newmap/new_map.h"

#include "dialogs/newmap/create_map_dlg.h"
#include "dialogs/newmap/new_map_dlg.h"
#include "dialogs/newmap/new_map_document.h"
#include "document/fenwold_doc.h"
#include "document/map_dialogs.h"
#include "model/site.h"

namespace {

// A map document as the dialogs see it.
class MapDocumentReceiver final : public CNewMapDocument {
 public:
  explicit MapDocumentReceiver(CFenwoldDoc& document) : document_(document) {}
  void AdoptNewMap(std::unique_ptr<SITE> map, std::unique_ptr<SERVER> server) override {
    document_.AdoptMap(std::move(server), std::move(map));
  }
  void SetNewMapTitle(const wxString& title) override { document_.SetMapTitle(title); }

 private:
  // Held by reference: the document must outlive the receiver, which lasts for one dialog run.
  CFenwoldDoc& document_;
};

}  // namespace

int RunNewMapDialog(int kind, CNewMapDocument& document, wxWindow* parent) {
  if (kind == 0) {
    CCreateMapDlg dialog(&document, newmapdlg::kCreateMapTemplate, parent);
    return dialog.ShowModal() == 1 ? 1 : 0;
  }
  if (kind == 1 || kind == -1) {
    CNewMapDlg dialog(&document, newmapdlg::kNewMapTemplate, parent);
    return dialog.ShowModal() == 1 ? 1 : 0;
  }
  // Any other kind, such as 2, shows no dialog and reports that no map was made.
  return 0;
}

void RegisterNewMapDialogs() {
  MapDialogs().newMap = [](CFenwoldDoc& document, int kind, wxWindow* mainWindow) {
    MapDocumentReceiver receiver(document);
    return RunNewMapDialog(kind, receiver, mainWindow);
  };
}
