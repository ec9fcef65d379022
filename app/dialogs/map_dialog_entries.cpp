/*
 * Fills the table of map dialog entries with functions that check the command's context, run the
 * matching dialog or command on its map, and return when it is done. Labels and Display Options
 * get a short-lived host that turns their calls into hints and tree refreshes on the document and
 * view of that context. The property sheet instead gets one lasting host, which looks up frames
 * and documents anew at each call because the active window can change while the sheet is up.
 */
#include "dialogs/map_dialog_entries.h"

#include <wx/docmdi.h>

#include "core/fenwold_app.h"
#include "core/map_access.h"
#include "dialogs/display/display_options_dlg.h"
#include "dialogs/explore/explore_command.h"
#include "dialogs/labels/labels_dlg.h"
#include "dialogs/map_dialog_host.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_dialogs.h"
#include "frame/main_frame.h"
#include "sheets/object_prop_sheet.h"
#include "sheets/sheet_host.h"

namespace {

// The view that opened Labels or Display Options, as those dialogs see it.
class CViewDialogHost final : public CMapDialogHost {
 public:
  explicit CViewDialogHost(const MapCommandContext& context) : context_(context) {}

  void UpdateViews(int hint, MapObject* object) override {
    if (context_.document) context_.document->SendHint(hint, object);
  }
  void UpdateLinkedViews(int hint, MapObject* object) override {
    // Without a document or a linked document the hint is dropped silently.
    CFenwoldDoc* linked = context_.document ? context_.document->LinkedDocument() : nullptr;
    if (linked) linked->SendHint(hint, object);
  }
  void RefreshTree() override {
    // A command may come without a view. The document's first map view then stands in, and with
    // neither nothing is refreshed.
    CFenwoldView* view = context_.view;
    if (!view && context_.document) view = context_.document->FirstMapView();
    if (view) view->RefreshTree();
  }

 private:
  // A copy, so the host does not depend on the caller's context object; the objects it points to
  // must still outlive the dialog.
  MapCommandContext context_;
};

// Null when the frame is null, is not a document child frame, or shows another kind of document,
// so callers can pass a frame unchecked.
CFenwoldDoc* DocumentOfFrame(wxWindow* frame) {
  auto* child = dynamic_cast<wxDocMDIChildFrame*>(frame);
  return child ? dynamic_cast<CFenwoldDoc*>(child->GetDocument()) : nullptr;
}

// The map windows as the property sheet sees them.
class CMapWindowsSheetHost final : public CSheetHost {
 public:
  wxWindow* ActiveMapFrame() override {
    CMainFrame* frame = TheMainFrame();
    return frame ? frame->GetActiveChild() : nullptr;
  }
  MapObject* SelectedObject() override { return GetSelectedMapObject(); }
  void ActivateFrame(wxWindow* frame) override {
    if (auto* child = dynamic_cast<wxMDIChildFrame*>(frame)) child->Activate();
  }
  void SendHintToFrame(wxWindow* frame, int hint, MapObject* object) override {
    if (CFenwoldDoc* document = DocumentOfFrame(frame)) document->SendHint(hint, object);
  }
  void SendHintToMap(const SITE* map, int hint, MapObject* object) override {
    CFenwoldApp* app = TheApp();
    if (!map || !app || !app->DocManager()) return;
    for (wxDocument* document : app->DocManager()->GetDocumentsVector()) {
      auto* mapDocument = dynamic_cast<CFenwoldDoc*>(document);
      // Results documents are passed over even when their Map() is this map; the first other
      // document that matches gets the hint and ends the search.
      if (mapDocument && !mapDocument->IsResultsDocument() && mapDocument->Map() == map) {
        mapDocument->SendHint(hint, object);
        return;
      }
    }
  }
};

}  // namespace

void InstallMapWindowDialogs(CFenwoldApp& app) {
  MapDialogEntries& dialogs = MapDialogs();
  dialogs.explore = [](const MapCommandContext& context) {
    return context.map && RunExploreCommand(context.mainWindow, *context.map, nullptr);
  };
  dialogs.exploreFromHere = [](const MapCommandContext& context, PAGE* start) {
    return context.map && start && RunExploreCommand(context.mainWindow, *context.map, start);
  };
  dialogs.labels = [](const MapCommandContext& context) {
    if (!context.map) return;
    // Declared before the dialog, which keeps a pointer to it: locals are destroyed in reverse
    // order, so the host outlives the dialog.
    CViewDialogHost host(context);
    CLabelsDlg dialog(*context.map, &host, context.mainWindow);
    dialog.ShowModal();
  };
  dialogs.displayOptions = [](const MapCommandContext& context) {
    if (!context.map) return;
    CViewDialogHost host(context);
    CDisplayOptionsDlg dialog(*context.map, &host, context.mainWindow);
    dialog.ShowModal();
  };
  app.SetObjectSheetMaker([](wxWindow* parent, MapObject* object) {
    // Static because the sheet can still need its host after this function has returned; the host
    // has no fields, so all sheets can share it.
    static CMapWindowsSheetHost host;
    return MakeObjectPropSheet(parent, object, host);
  });
}
