/*
 * Turns the hints of a document into operations on a tree window, and menu commands into actions
 * on the view's current object or link, and prints the tree. OnCreate builds the frame, its menus
 * and the tree; after that OnUpdate looks hint numbers up in a table, while the handlers bound by
 * BindCommands work on current_ and currentLink_. Both are raw pointers into the map, so ForgetMap
 * or ForgetResults has to run before those objects go. The tree is held by a weak reference that
 * becomes null when its window is destroyed, so methods fetch and test it first.
 */
#include "document/fenwold_view.h"

#include <wx/docmdi.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <functional>
#include <iterator>
#include <memory>

#include "core/busy_state.h"
#include "core/edition.h"
#include "document/fenwold_doc.h"
#include "document/map_doc_template.h"
#include "document/map_hint.h"
#include "document/map_printout.h"
#include "frame/main_frame.h"
#include "model/site.h"
#include "res/commands.h"
#include "res/document_strings.h"
#include "res/menus.h"
#include "res/picture_bitmaps.h"
#include "res/strings.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFenwoldView, wxView);

namespace {

// 1 except while BroadcastSelection sends hint 20 to the linked document.
bool selectionEchoGuard = true;

// The map an object belongs to: a page's own, else its parent page's.
SITE* MapOfObject(MapObject* object) {
  // A site is its own map and a page knows its map; other objects go through ParentPage. Without a
  // parent page the answer is null, so callers must test it.
  if (!object) return nullptr;
  if (SITE* site = As<SITE>(object)) return site;
  PAGE* page = As<PAGE>(object);
  if (!page) page = object->ParentPage;
  return page ? page->site : nullptr;
}

// What a hint does to the view, by number.
using HintAction = void (*)(CFenwoldView& view, CMapTreeCtrl& tree, CMapHint& hint);
// Both bounds are inclusive. One row can serve a run of numbers, and its action tells them apart
// by hint.Number().
struct HintRow {
  int first, last;
  HintAction action;
};

void EmptyTree(CFenwoldView&, CMapTreeCtrl& tree, CMapHint&) { tree.DeleteAllItems(); }

void SetRoot(CFenwoldView& view, CMapTreeCtrl& tree, CMapHint&) {
  CFenwoldDoc* doc = view.MapDocument();
  // A results document shows the root of its source. If there is no source, or the root record
  // holds no object, the tree stays as it is.
  if (doc && doc->IsResultsDocument()) doc = doc->SourceDocument();
  if (!doc || !doc->RootRecord().Object) return;
  tree.SetRoot(doc->RootRecord());
}

void Refresh(CFenwoldView&, CMapTreeCtrl& tree, CMapHint&) { tree.RefreshTree(); }

void ExpandToLevel(CFenwoldView&, CMapTreeCtrl& tree, CMapHint& hint) {
  // The distance from kExpandAll is the level: hint 5 gives 0 (all levels), hint 8 gives 3.
  tree.ExpandToLevel(hint.Number() - hint::kExpandAll);
}

void ShowList(CFenwoldView&, CMapTreeCtrl& tree, CMapHint& hint) {
  auto* list = static_cast<ObjectList*>(hint.Object());
  // The tree owns its list. When the same list is sent again, wrapping it in a second unique_ptr
  // would free the list still in use, so it is left in place and just shown anew below.
  if (list != tree.ResultList()) tree.SetResultList(std::unique_ptr<ObjectList>(list));
  hint.Take();
  tree.RebuildAsList();
}

void SetCurrent(CFenwoldView& view, CMapTreeCtrl&, CMapHint& hint) {
  view.SetCurrentFromHint(static_cast<MapObject*>(hint.Object()));
}

void RefreshText(CFenwoldView&, CMapTreeCtrl& tree, CMapHint&) { tree.RefreshAllText(); }
void Rebuild(CFenwoldView&, CMapTreeCtrl& tree, CMapHint&) { tree.RebuildFromRoot(); }
void DomainTitle(CFenwoldView&, CMapTreeCtrl& tree, CMapHint&) { tree.ShowDomainTitle(); }

void EchoedUrl(CFenwoldView&, CMapTreeCtrl& tree, CMapHint& hint) {
  // The hint carries an untyped pointer: here it is a C string, in Reveal a MapObject, in ShowList
  // an ObjectList. The casts check nothing, so the sender must pass the type that belongs to the
  // number.
  tree.SelectEchoedUrl(static_cast<const char*>(hint.Object()));
}

void Reveal(CFenwoldView&, CMapTreeCtrl& tree, CMapHint& hint) {
  tree.RevealObject(static_cast<MapObject*>(hint.Object()));
}

void LinkTarget(CFenwoldView&, CMapTreeCtrl& tree, CMapHint& hint) {
  tree.ShowLinkTarget(static_cast<MapObject*>(hint.Object()));
}

void FindAndSelect(CFenwoldView& view, CMapTreeCtrl& tree, CMapHint& hint) {
  auto* object = static_cast<MapObject*>(hint.Object());
  tree.FindAndSelect(object, 0);
  // The current object is set whatever the search in the tree comes to.
  view.SetCurrentFromHint(object);
}

// OnUpdate takes the first row whose range holds the number and ignores a number that has no row,
// so a new hint needs an entry here.
constexpr HintRow kHints[] = {
    {hint::kEmpty, hint::kEmpty, EmptyTree},
    {hint::kSetRoot, hint::kSetRoot, SetRoot},
    {hint::kRefresh, hint::kRefresh, Refresh},
    {hint::kExpandAll, hint::kExpand6, ExpandToLevel},
    {hint::kResultList, hint::kResultList, ShowList},
    {hint::kSetCurrent, hint::kSetCurrent, SetCurrent},
    {hint::kRefreshText, hint::kRefreshText, RefreshText},
    {hint::kRebuild, hint::kRebuild, Rebuild},
    {hint::kDomainTitle, hint::kDomainTitle, DomainTitle},
    {hint::kEchoedUrl, hint::kEchoedUrl, EchoedUrl},
    {hint::kReveal, hint::kReveal, Reveal},
    {hint::kLinkTarget, hint::kLinkTarget, LinkTarget},
    {hint::kFindAndSelect, hint::kFindAndSelect, FindAndSelect},
};

// Returned by reference so that Print can store the chosen settings back, and the next print or
// preview starts from them.
wxPrintData& SharedPrintData() {
  if (wxDocManager* manager = wxDocManager::GetDocumentManager())
    return manager->GetPageSetupDialogData().GetPrintData();
  // Without a document manager (never while the program runs): kept for
  // the rest of the process, never destroyed after the toolkit is gone.
  static wxPrintData* data = new wxPrintData;
  return *data;
}

}  // namespace

CFenwoldView* ActiveFenwoldView() {
  CFenwoldDoc* doc = ActiveFenwoldDoc();
  return doc ? doc->FirstMapView() : nullptr;
}

bool CFenwoldView::SelectionEchoGuard() { return selectionEchoGuard; }

// Binding this early, before there is a document or a tree, works because the handlers and
// enabling rules look both up when they run.
CFenwoldView::CFenwoldView() { BindCommands(); }

CFenwoldView::~CFenwoldView() = default;

// Null without a document or with one of another class; callers test for it.
CFenwoldDoc* CFenwoldView::MapDocument() const { return dynamic_cast<CFenwoldDoc*>(GetDocument()); }

SITE* CFenwoldView::CommandMap() const {
  CFenwoldDoc* doc = MapDocument();
  return doc ? doc->CommandSite() : nullptr;
}

bool CFenwoldView::Busy() const { return CBusyState::Active() != nullptr; }

MapCommandContext CFenwoldView::Context() const {
  MapCommandContext context;
  context.document = MapDocument();
  // The context holds a view that dialogs may change, while this method is const, hence the cast.
  context.view = const_cast<CFenwoldView*>(this);
  context.map = CommandMap();
  context.mainWindow = TheMainFrame();
  return context;
}

bool CFenwoldView::OnCreate(wxDocument* document, long) {
  CMapDocTemplate* templ = CMapDocTemplate::Instance();
  const int edition = templ ? templ->Edition() : 0;
  // The map window, made by its class name.
  wxClassInfo* info = wxClassInfo::FindClass("CMDIChildMapWnd");
  // FindClass gives null if no class is registered under that name; the view is then not created.
  auto* frame = info ? dynamic_cast<CMDIChildMapWnd*>(info->CreateObject()) : nullptr;
  if (!frame) return false;
  if (!frame->Create(document, this, TheMainFrame(), wxID_ANY, document->GetUserReadableName(),
                     wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "CMDIChildMapWnd")) {
    delete frame;
    return false;
  }
  const edition::EditionInfo& editionInfo = edition::Info(edition);
  if (wxMenuBar* menus = res::BuildMenuBar(edition, editionInfo.documentResource)) {
    CMainFrame::FillRecentFilesBeforeShown(menus);
    frame->SetMenuBar(menus);
  }
  frame->SetIcons(res::ResourceIcons(editionInfo.documentResource));

  // The client area is the tree window.
  auto* tree = new CMapTreeCtrl(this);
  // The tree starts with no size. The size handler bound below fits it to the frame's client area.
  if (!tree->Create(frame, wxPoint(0, 0), wxSize(0, 0), 0, 0, 1)) {
    delete tree;
    return false;
  }
  // Set once the window exists, so a hint that comes earlier finds no tree and OnUpdate drops it.
  tree_ = tree;
  tree->Initialize();
  font_ = wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Weight(wxFONTWEIGHT_NORMAL));
  tree->SetControlFont(font_);
  // Skip lets the frame's own size handling run as well. The tree is fetched again on each event
  // because it may be gone while the frame still gets events, and a negative client size is raised
  // to 0.
  frame->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    if (CMapTreeCtrl* shown = tree_.get()) {
      const wxSize size = GetFrame()->GetClientSize();
      shown->SetSize(0, 0, std::max(0, size.x), std::max(0, size.y));
      shown->Refresh();
    }
  });
  frame->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    TakeFocus();
  });
  // Shown after the handlers are bound, so that size and focus events caused by showing the frame
  // reach the tree.
  frame->Show(true);
  tree->SetFocus();
  return true;
}

void CFenwoldView::TakeFocus() {
  // The current object is shared by all tree windows. It is set before the focus moves, so that
  // code run by the focus change finds this view's object and not that of the window left behind.
  CMapTreeCtrl::SetCurrentObject(current_);
  if (CMapTreeCtrl* tree = tree_.get()) tree->SetFocus();
}

bool CFenwoldView::OnClose(bool) {
  CFenwoldDoc* doc = MapDocument();
  // The test skips a document that is not made or is closed already, so a close that began at the
  // document does not close it twice. If OnSaveModified refuses, returning false keeps the window
  // open. PreCloseFrame comes before OnCloseDocument, while the frame still exists.
  if (doc && doc->IsMade() && !doc->IsClosed()) {
    if (!doc->OnSaveModified()) return false;
    doc->PreCloseFrame(GetFrame());
    doc->OnCloseDocument();
  }
  Activate(false);
  // The window goes with the view (wx destroys it when it deletes the view,
  // or it is closing already).
  return true;
}

void CFenwoldView::OnUpdate(wxView*, wxObject* object) {
  auto* mapHint = dynamic_cast<CMapHint*>(object);
  CMapTreeCtrl* tree = tree_.get();
  // Updates that carry no CMapHint, such as a plain UpdateAllViews(), do nothing here.
  if (!mapHint || !GetDocument() || !tree) return;
  const int number = mapHint->Number();
  for (const HintRow& row : kHints) {
    if (number >= row.first && number <= row.last) {
      row.action(*this, *tree, *mapHint);
      return;
    }
  }
}

void CFenwoldView::OnChangeFilename() {
  wxWindow* frame = GetFrame();
  wxDocument* doc = GetDocument();
  if (!frame || !doc) return;
  const wxString title = doc->GetUserReadableName();
  if (frame->GetLabel() != title) frame->SetLabel(title);
}

void CFenwoldView::OnActivateView(bool activate, wxView*, wxView*) {
  if (activate) TakeFocus();
}

void CFenwoldView::SetCurrentFromHint(MapObject* object) { current_ = object; }

void CFenwoldView::BroadcastSelection(MapObject* object, void*) {
  current_ = object;
  CFenwoldDoc* doc = MapDocument();
  CFenwoldDoc* linked = doc ? doc->LinkedDocument() : nullptr;
  // The linked view selects the object in its tree, which can call this method on that view in
  // turn. With the guard down, that inner call records its current object and stops here, so the
  // selection does not bounce between the documents. The guard is shared by all views because the
  // answer comes from another view.
  if (!linked || !selectionEchoGuard) return;
  selectionEchoGuard = false;
  linked->SendHint(hint::kFindAndSelect, object);
  selectionEchoGuard = true;
}

// Sends whatever the guard says and leaves current_ alone, unlike BroadcastSelection.
void CFenwoldView::UpdateLinkedDocument(int hintNumber, MapObject* object) {
  CFenwoldDoc* doc = MapDocument();
  if (CFenwoldDoc* linked = doc ? doc->LinkedDocument() : nullptr) linked->SendHint(hintNumber, object);
}

void CFenwoldView::SetDocumentTitle(const wxString& title) {
  if (CFenwoldDoc* doc = MapDocument()) doc->SetMapTitle(title);
}

void CFenwoldView::RefreshTree() {
  if (CMapTreeCtrl* tree = tree_.get()) tree->RefreshTree();
}

// Call this while the map's objects still exist. Clearing the two pointers keeps later commands
// and TakeFocus from reaching freed objects.
void CFenwoldView::ForgetMap() {
  if (CMapTreeCtrl* tree = tree_.get()) tree->DeleteAllItems();
  current_ = nullptr;
  currentLink_ = nullptr;
}

void CFenwoldView::ForgetResults() {
  if (CMapTreeCtrl* tree = tree_.get()) {
    tree->DeleteAllItems();
    // The items go first, so that none still shows an entry of the list freed here.
    tree->SetResultList(nullptr);
  }
  current_ = nullptr;
  currentLink_ = nullptr;
}

// Does nothing for an ordinary map view, so handlers can call it without asking which kind of
// window they serve.
void CFenwoldView::RefreshSourceToo() {
  CFenwoldDoc* doc = MapDocument();
  if (doc && doc->IsResultsDocument() && doc->SourceDocument())
    doc->SourceDocument()->SendHint(hint::kRefresh);
}

// ---------------------------------------------------------------------------
// Commands

void CFenwoldView::BindCommands() {
  // The event is not skipped, so a command handled here goes no further.
  auto command = [this](int number, std::function<void()> action) {
    Bind(wxEVT_MENU, [action](wxCommandEvent&) { action(); }, WxIdOf(number));
  };
  // The rule runs at each update event, so changes of state show without a notice. The map is
  // tested first, which is why the rules below leave that test out.
  auto enable = [this](int number, std::function<bool()> rule) {
    Bind(wxEVT_UPDATE_UI,
         [this, rule](wxUpdateUIEvent& event) { event.Enable(CommandMap() && rule()); },
         WxIdOf(number));
  };
  // The entries live in a static object, so the lambdas may keep a reference after this method
  // returns, and they see dialogs registered later.
  const MapDialogEntries& dialogs = MapDialogs();

  command(cmd::kLabels, [this, &dialogs] {
    if (dialogs.labels && CommandMap()) dialogs.labels(Context());
  });
  command(cmd::kDisplayOptions, [this, &dialogs] {
    if (dialogs.displayOptions && CommandMap()) dialogs.displayOptions(Context());
  });
  command(cmd::kVerifyLinks, [this] { OnVerifyLinks(); });
  // Each handler keeps its own copy of the helper number: command 32867 launches helper 2.
  for (int helper = 0; helper <= cmd::kLaunchHelper9 - cmd::kLaunchHelper0; ++helper)
    command(cmd::kLaunchHelper0 + helper, [this, helper] { OnLaunch(helper); });
  command(cmd::kExpandHereAll, [this] { OnExpandFromHere(0); });
  command(cmd::kExpandHere1, [this] { OnExpandFromHere(1); });
  command(cmd::kExpandHere2, [this] { OnExpandFromHere(2); });
  command(cmd::kExpandHere3, [this] { OnExpandFromHere(3); });
  command(cmd::kExploreFromHere, [this] { OnExploreFromHere(); });
  command(cmd::kGotoMainRoute, [this] { OnGotoMainRoute(); });
  command(cmd::kMakeMainRoute, [this] { OnMakeMainRoute(); });
  command(cmd::kHideObject, [this] { OnHideObject(); });
  command(cmd::kPrint, [this] { Print(true); });
  command(cmd::kPrintPreview, [this] { PrintPreview(); });

  // Enabling.
  const auto mapCommand = [this] { return !IsResultsView() && !Busy(); };
  // These get their enabling here; their handlers are not among the commands bound above.
  for (int number : {cmd::kFileSave, cmd::kFileSaveAs, cmd::kExpandAll, cmd::kExpand1,
                     cmd::kExpand2, cmd::kExpand3})
    enable(number, mapCommand);
  enable(cmd::kPublish, [mapCommand, &dialogs] { return mapCommand() && dialogs.publish; });
  enable(cmd::kExplore, [mapCommand, &dialogs] { return mapCommand() && dialogs.explore; });
  // There is no test for a results view, because links can be verified from a results window too.
  enable(cmd::kVerifyLinks, [this, &dialogs] {
    CMainFrame* frame = TheMainFrame();
    return frame && frame->GetActiveChild() && !Busy() && dialogs.verifyLinks;
  });
  const auto onPage = [this] {
    // current_ is tested first, since the last test reads its ObjectType.
    return current_ && !Busy() && !IsResultsView() && IsPageKind(current_->ObjectType);
  };
  for (int number : {cmd::kExpandHereAll, cmd::kExpandHere1, cmd::kExpandHere2, cmd::kExpandHere3})
    enable(number, onPage);
  enable(cmd::kExploreFromHere, [onPage, &dialogs] { return onPage() && dialogs.exploreFromHere; });
  enable(cmd::kGotoMainRoute, [this] { return !Busy() && !IsResultsView() && currentLink_; });
  // With true as its second argument SetMainRoute serves as a test, and 0 means that the target
  // can take the link. It runs at each update event, so it must stay free of side effects.
  enable(cmd::kMakeMainRoute, [this] {
    return currentLink_ && !Busy() && !IsResultsView() && currentLink_->Referenced &&
           currentLink_->Referenced->SetMainRoute(currentLink_, true) == 0;
  });
  // The rest, and hiding, also wait while busy (the busy gate would refuse
  // them anyway).
  const auto notBusy = [this] { return !Busy(); };
  enable(cmd::kHideObject, [notBusy] {
    MapObject* selected = GetSelectedMapObject();
    return selected && selected->ParentPage && notBusy();
  });
  for (int helper = cmd::kLaunchHelper0; helper <= cmd::kLaunchHelper9; ++helper)
    enable(helper, notBusy);
  enable(cmd::kLabels, [notBusy, &dialogs] { return notBusy() && dialogs.labels; });
  enable(cmd::kDisplayOptions, [notBusy, &dialogs] { return notBusy() && dialogs.displayOptions; });
  enable(cmd::kSearch, [notBusy, &dialogs] { return notBusy() && dialogs.searchDialog; });
  enable(cmd::kPrint, notBusy);
  enable(cmd::kPrintPreview, notBusy);
}

void CFenwoldView::OnLaunch(int helper) {
  // The cast loses nothing, as the bound commands pass 0 to 9.
  if (current_) current_->OpenInBrowser(static_cast<uint8_t>(helper));
}

void CFenwoldView::OnExpandFromHere(int depth) {
  CMapTreeCtrl* tree = tree_.get();
  if (!tree || !current_) return;
  // The tree gets the depth but not the object: current_ just decides whether there is anything to
  // expand.
  tree->ExpandFromHere(depth);
  RefreshTree();
}

void CFenwoldView::OnExploreFromHere() {
  const MapDialogEntries& dialogs = MapDialogs();
  // The handler repeats the conditions of the enabling rule, as a command can arrive before the
  // menu state has caught up.
  PAGE* start = current_ && IsPageKind(current_->ObjectType) ? As<PAGE>(current_) : nullptr;
  if (!dialogs.exploreFromHere || !start || !CommandMap()) return;
  if (dialogs.exploreFromHere(Context(), start)) RefreshTree();
}

void CFenwoldView::OnVerifyLinks() {
  const MapDialogEntries& dialogs = MapDialogs();
  if (!dialogs.verifyLinks || !CommandMap()) return;
  // False means the dialog did not run, so there is nothing to refresh.
  if (!dialogs.verifyLinks(Context())) return;
  RefreshTree();
  RefreshSourceToo();
}

void CFenwoldView::OnGotoMainRoute() {
  CMapTreeCtrl* tree = tree_.get();
  if (!tree || !currentLink_) return;
  tree->RevealObject(currentLink_->Referenced);
  RefreshTree();
}

void CFenwoldView::OnMakeMainRoute() {
  CMapTreeCtrl* tree = tree_.get();
  if (!tree || !currentLink_) return;
  // A local copy, since the tree may replace currentLink_ through SetCurrentLink while the
  // selection moves below.
  LINK* link = currentLink_;
  LINK::MakeMainRoute(link);
  tree->RevealObject(link->Referenced);
  RefreshTree();
  // The refresh replaces the link's item, which the reveal had selected, by
  // the target's own item under its new parent: that one is selected now.
  tree->RevealObject(link->Referenced);
}

void CFenwoldView::OnHideObject() {
  if (!current_) return;
  // The object stays in the map and is just marked hidden. The flag has to change before the
  // refresh, which reads the model.
  current_->bVisible = 0;
  if (SITE* map = MapOfObject(current_)) map->bModified = 1;
  RefreshTree();
  RefreshSourceToo();
}

// ---------------------------------------------------------------------------
// Printing

wxPrintout* CFenwoldView::OnCreatePrintout() {
  wxDocument* doc = GetDocument();
  // The caller owns the result: Print holds it in a unique_ptr, and PrintPreview hands its two to
  // wxPrintPreview.
  auto* printout = new CMapPrintout(tree_.get(), doc ? doc->GetUserReadableName() : wxString());
  printout->SetPaper(SharedPrintData());
  return printout;
}

bool CFenwoldView::Print(bool prompt, wxPrintData* data) {
  if (!tree_) return false;
  std::unique_ptr<wxPrintout> printout(OnCreatePrintout());
  // The cast relies on OnCreatePrintout making a CMapPrintout. The caller's paper replaces the
  // shared one before GetPageInfo is asked for the page range below.
  if (data) static_cast<CMapPrintout*>(printout.get())->SetPaper(*data);
  wxPrintDialogData dialogData(data ? *data : SharedPrintData());
  // The print dialog opens on every page of the layout, "All" chosen, as
  // the class library's does; without a range wx's dialog offers "Pages"
  // with no last page and only the first page would print.
  int minPage = 1, maxPage = 1, fromPage = 1, toPage = 1;
  printout->GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
  dialogData.SetMinPage(minPage);
  dialogData.SetMaxPage(maxPage);
  dialogData.SetFromPage(fromPage);
  dialogData.SetToPage(toPage);
  dialogData.SetAllPages(true);
  wxPrinter printer(&dialogData);
  const bool printed = printer.Print(GetFrame(), printout.get(), prompt);
  // A cancelled or failed print, or one on the caller's own data, leaves the shared settings
  // unchanged.
  if (printed && !data) SharedPrintData() = printer.GetPrintDialogData().GetPrintData();
  return printed;
}

void CFenwoldView::PrintPreview() {
  if (!tree_) return;
  wxPrintDialogData dialogData(SharedPrintData());
  // One printout draws the preview and the other prints from it. The preview owns both, so
  // deleting it on failure frees them too; on success the preview frame takes the preview over.
  auto* preview = new wxPrintPreview(OnCreatePrintout(), OnCreatePrintout(), &dialogData);
  if (!preview->IsOk()) {
    delete preview;
    return;
  }
  auto* frame = new wxPreviewFrame(preview, TheMainFrame(),
                                   wxString::FromUTF8(LoadString(ids::kPrintPreviewTitle)));
  frame->Initialize();
  frame->Show();
}
