/*
 * Connects the map documents and windows to the dialogs that work on them. Small adapters give
 * each dialog a narrow interface over a document or view; they hold plain references and live only
 * as long as the modal call that uses them. InstallMapCommandDialogs enters the search and publish
 * functions in the MapDialogs table, and binds compare and statistics directly to menu events.
 */
#include "dialogs/commands/map_command_dialogs.h"

#include <wx/docview.h>
#include <wx/mdi.h>

#include <memory>
#include <string>
#include <vector>

#include "core/busy_state.h"
#include "core/map_access.h"
#include "dialogs/compare/compare_command.h"
#include "dialogs/publish/publish_dlg.h"
#include "dialogs/publish/publish_document.h"
#include "dialogs/search/search_dlg.h"
#include "dialogs/search/search_document.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_dialogs.h"
#include "document/map_doc_template.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "platform/same_file.h"
#include "res/commands.h"
#include "sheets/site_info_sheet.h"
#include "tree/map_tree_ctrl.h"

namespace {

std::string FileSystemPath(const wxString& path) {
  const wxCharBuffer bytes = path.fn_str();
  // The buffer's pointer can be null, which std::string must not be built from; the path is then
  // empty.
  return bytes.data() ? std::string(bytes.data()) : std::string();
}

// A map document as the Search dialog sees it.
class SearchedDocument final : public CSearchDocument {
 public:
  explicit SearchedDocument(CFenwoldDoc& document) : document_(document) {}
  SITE* SearchedMap() override { return document_.CommandSite(); }
  bool HasSearchResults() override {
    // A results document counts as its own results; a map document needs a linked one.
    return document_.IsResultsDocument() || document_.ResultsDocument() != nullptr;
  }
  const ObjectList* ShownResults() override {
    CFenwoldDoc* results =
        document_.IsResultsDocument() ? &document_ : document_.ResultsDocument();
    CFenwoldView* view = results ? results->FirstMapView() : nullptr;
    CMapTreeCtrl* tree = view ? view->Tree() : nullptr;
    // Null when the results document has no view, or its view no tree, so this can be null even
    // while HasSearchResults answers true.
    return tree ? tree->ResultList() : nullptr;
  }

 private:
  CFenwoldDoc& document_;
};

// A map document as the Publish dialog sees it.
class PublishedDocument final : public CPublishDocument {
 public:
  explicit PublishedDocument(CFenwoldDoc& document) : document_(document) {}
  SITE* PublishedMap() override { return document_.CommandSite(); }
  bool IsOpenMapFile(const std::string& path) override {
    wxDocManager* manager = document_.GetDocumentManager();
    if (!manager) return false;
    // Goes through the manager's whole list, so the published document itself counts as open too.
    // Other kinds of documents and maps without a file name are passed over.
    for (wxDocument* other : manager->GetDocumentsVector()) {
      if (!dynamic_cast<CFenwoldDoc*>(other)) continue;
      const wxString file = other->GetFilename();
      if (!file.empty() && SameFile(path, FileSystemPath(file))) return true;
    }
    return false;
  }

 private:
  CFenwoldDoc& document_;
};

// A map window's view as compare and update sees it: the reports go to
// its document's results window.
class ComparedView final : public CCompareView {
 public:
  explicit ComparedView(CFenwoldView& view) : view_(view) {}
  SITE* Map() override { return view_.CommandMap(); }
  wxString DocumentTitle() override {
    CFenwoldDoc* document = view_.MapDocument();
    return document ? document->GetTitle() : wxString();
  }
  void ShowReport(std::unique_ptr<ObjectList> list, const wxString& title) override {
    // Without a document the list is freed here with the parameter, and no report is shown.
    if (CFenwoldDoc* document = view_.MapDocument()) document->ShowSearchResults(std::move(list), title);
  }
  void RefreshTree() override { view_.RefreshTree(); }

 private:
  CFenwoldView& view_;
};

bool RunSearchDialog(const MapCommandContext& context, std::unique_ptr<ObjectList>& results) {
  if (!context.document) return false;
  // Declared before the dialog, so that it is destroyed after the dialog that refers to it.
  SearchedDocument searched(*context.document);
  CSearchDlg dialog(searched, context.mainWindow);
  if (dialog.ShowModal() != wxID_OK) return false;
  // Taken while the dialog still exists. On any other answer `results` is left as the caller
  // passed it.
  results = dialog.TakeResults();
  return true;
}

void RunPublishDialog(const MapCommandContext& context) {
  if (!context.document) return;
  PublishedDocument published(*context.document);
  CPublishDlg dialog(published, context.mainWindow);
  dialog.ShowModal();
}

void OnCompareAndUpdate() {
  CMainFrame* frame = TheMainFrame();
  // A command that arrives during a busy state is dropped, so a compare cannot start from within
  // another one.
  if (!frame || CBusyState::Active() || !frame->MdiClient()) return;
  // `views` owns the adapters and `windows` points to them. Each adapter is allocated by itself,
  // so its address holds when the vector grows; both vectors must last until RunCompareAndUpdate
  // returns.
  std::vector<std::unique_ptr<ComparedView>> views;
  std::vector<CompareWindow> windows;
  CMDIClientWnd* client = frame->MdiClient();
  for (wxMDIChildFrame* child = client->GetFirstChildFrame(); child;
       child = client->GetNextChildFrame(child)) {
    auto* docChild = dynamic_cast<wxDocMDIChildFrame*>(child);
    // A child frame that is no document frame, or shows another kind of view, gives null here and
    // is left out.
    auto* view = docChild ? dynamic_cast<CFenwoldView*>(docChild->GetView()) : nullptr;
    if (!view) continue;
    views.push_back(std::make_unique<ComparedView>(*view));
    windows.push_back({child->GetTitle(), views.back().get(), view->IsResultsView()});
  }
  // Also called when no map window was found; the list is then empty.
  RunCompareAndUpdate(frame, windows);
}

void OnStatistics() {
  CMainFrame* frame = TheMainFrame();
  if (!frame || CBusyState::Active()) return;
  if (const SITE* site = ActiveMapSite()) ShowStatistics(frame, site);
}

}  // namespace

void InstallMapCommandDialogs(wxEvtHandler& application) {
  MapDialogEntries& dialogs = MapDialogs();
  dialogs.searchDialog = RunSearchDialog;
  dialogs.publish = RunPublishDialog;
  // wx tries handlers bound later first, and these do not skip their events, so they take
  // precedence over earlier ones on this object for the same ids.
  application.Bind(wxEVT_MENU, [](wxCommandEvent&) { OnCompareAndUpdate(); },
                   WxIdOf(cmd::kCompareUpdate));
  application.Bind(wxEVT_MENU, [](wxCommandEvent&) { OnStatistics(); }, WxIdOf(cmd::kStatistics));
  // Search needs a map: the active window's, or its source's.
  application.Bind(wxEVT_UPDATE_UI,
                   [](wxUpdateUIEvent& event) {
                     event.Enable(!CBusyState::Active() && ActiveMapSite() != nullptr);
                   },
                   WxIdOf(cmd::kSearch));
}
