/*
 * Runs the life of a map document: making or opening it, saving it, closing it and carrying out
 * the commands on the whole map. New and open both empty the document, obtain a map, fill the root
 * record and then send hints to the views; made_ turns true only near the end, so a failed attempt
 * leaves it false. Commands and saving reach the map through CommandSite, which lets a results
 * document act on its source's map. Source and results documents hold plain pointers to each
 * other, so ReleaseLinks must run before a map is freed.
 */
#include "document/fenwold_doc.h"

#include <unistd.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <string>

#include "core/busy_state.h"
#include "core/edition.h"
#include "core/fenwold_app.h"
#include "core/path_dialogs.h"
#include "document/defaults_files.h"
#include "document/fenwold_view.h"
#include "document/file_error_task.h"
#include "document/map_dialogs.h"
#include "document/map_doc_template.h"
#include "document/map_hint.h"
#include "document/save_filter.h"
#include "filters/label_set.h"
#include "frame/main_frame.h"
#include "frame/status_progress.h"
#include "model/site.h"
#include "platform/same_file.h"
#include "res/commands.h"
#include "res/document_strings.h"
#include "res/strings.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFenwoldDoc, wxDocument);

namespace {

// Set only while ShowSearchResults has a results document made for it.
CFenwoldDoc* pendingSource = nullptr;

// The kinds of File New, compared with what the application's TakeNewMapKind answers.
constexpr int kNewMapFromFile = 0;
constexpr int kNewMapFromUrl = 1;
constexpr int kResultsWindow = 2;
constexpr int kSheetCancel = 2;  // the property sheet's answer Cancel

wxString Text(int id) { return wxString::FromUTF8(LoadString(id)); }

wxString Caption() {
  CMapDocTemplate* templ = CMapDocTemplate::Instance();
  return wxString::FromUTF8(edition::Info(templ ? templ->Edition() : 0).title);
}

// Gives the bytes the system calls need. A path that cannot be converted becomes an empty string,
// which Writable and Exists both answer with false.
std::string FileSystemPath(const wxString& path) {
  const wxCharBuffer bytes = path.fn_str();
  return bytes.data() ? std::string(bytes.data()) : std::string();
}

bool Writable(const wxString& path) {
  const std::string bytes = FileSystemPath(path);
  return !bytes.empty() && ::access(bytes.c_str(), W_OK) == 0;
}

bool Exists(const wxString& path) {
  const std::string bytes = FileSystemPath(path);
  return !bytes.empty() && ::access(bytes.c_str(), F_OK) == 0;
}

// The path as the document keeps it: absolute, as the user spelled it.
wxString AbsolutePath(const wxString& path) {
  wxFileName name(path);
  name.MakeAbsolute();
  return name.GetFullPath();
}

}  // namespace

// Null when no map window is active, and also when the active document is of another class.
CFenwoldDoc* ActiveFenwoldDoc() { return dynamic_cast<CFenwoldDoc*>(ActiveMapDocument()); }

CFenwoldDoc::CFenwoldDoc() { BindCommands(); }

CFenwoldDoc::~CFenwoldDoc() {
  // The links go first, since the results window's list points into the map that DeleteContents
  // frees. Both calls do no harm after OnCloseDocument has already run them.
  ReleaseLinks();
  DeleteContents();
  // Otherwise a results document made later could link itself to a destroyed source.
  if (pendingSource == this) pendingSource = nullptr;
}

void CFenwoldDoc::BindCommands() {
  auto command = [this](int number, void (CFenwoldDoc::*handler)()) {
    // The handlers are bound on the document itself, so the captured `this` lives as long as the
    // binding.
    Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, WxIdOf(number));
  };
  auto expand = [this](int number, int hintNumber) {
    Bind(wxEVT_MENU, [this, hintNumber](wxCommandEvent&) { OnExpand(hintNumber); }, WxIdOf(number));
  };
  expand(cmd::kExpandAll, hint::kExpandAll);
  // Level n sends kExpand1 + n - 1, so level 3 sends kExpand1 + 2; the hint numbers for the three
  // levels must stay consecutive.
  expand(cmd::kExpand1, hint::kExpand1);
  expand(cmd::kExpand2, hint::kExpand1 + 1);
  expand(cmd::kExpand3, hint::kExpand1 + 2);
  command(cmd::kPublish, &CFenwoldDoc::OnPublish);
  command(cmd::kExplore, &CFenwoldDoc::OnExplore);
  command(cmd::kSearch, &CFenwoldDoc::OnSearch);
  // Save and SaveAs answer bool and do not fit the helper's void handler type, so they get their
  // own lambdas.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Save(); }, WxIdOf(cmd::kFileSave));
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { SaveAs(); }, WxIdOf(cmd::kFileSaveAs));
}

// Looks at the first view only: null when there is none or when it is of another class, even if a
// later view is a map view.
CFenwoldView* CFenwoldDoc::FirstMapView() const { return dynamic_cast<CFenwoldView*>(GetFirstView()); }

SITE* CFenwoldDoc::CommandSite() {
  // Once the source is gone this is null, and the commands of the orphaned results document do
  // nothing.
  if (isResults_) return source_ ? source_->Map() : nullptr;
  return map_.get();
}

// ---------------------------------------------------------------------------
// Contents

void CFenwoldDoc::MakeEmpty() {
  DeleteContents();
  SetFilename(wxString());
  wxDocument::Modify(false);
  SetDocumentSaved(false);
}

bool CFenwoldDoc::DeleteContents() {
  // The results list points to objects of this map, so it is emptied while they still exist. The
  // link between the documents stays.
  if (results_) results_->EmptyResults();
  if (map_ || server_) {
    // The views let go of the map's objects before they go.
    for (wxView* view : GetViewsVector()) {
      if (auto* mapView = dynamic_cast<CFenwoldView*>(view)) mapView->ForgetMap();
    }
    // The map goes before the server record because it keeps a plain pointer to it.
    map_.reset();
    server_.reset();
  }
  // The record points to the map's home page and would dangle after the map is freed.
  root_ = CNodeItemRecord();
  return true;
}

void CFenwoldDoc::AdoptMap(std::unique_ptr<SERVER> server, std::unique_ptr<SITE> map) {
  // Frees only what the document held before; the new map and server are still in the parameters.
  DeleteContents();
  server_ = std::move(server);
  map_ = std::move(map);
  // A server the map already names is kept; only a missing one is filled in from the document.
  if (map_ && !map_->Server) map_->Server = server_.get();
}

void CFenwoldDoc::FillRootRecord() {
  root_ = CNodeItemRecord();
  // Without a map or a home page the record stays blank, as reset above.
  if (!map_ || !map_->HomePage) return;
  root_.Object = map_->HomePage;
  root_.bExpandable = 1;
  root_.bNotAnalysed = map_->bDynamic;
  root_.bOpen = map_->HomePage->bIsOpen;
  root_.BitmapCode = map_->ObjectTypeRef.entry ? map_->ObjectTypeRef.entry->pictures[0] : 0;
  root_.LabelText = NodeLabelText(map_.get(), false);
}

void CFenwoldDoc::SetMapTitle(const wxString& title) {
  SetTitle(title);
  // Setting the title does not tell the views, so they are notified here.
  for (wxView* view : GetViewsVector()) view->OnChangeFilename();
}

void CFenwoldDoc::SendHint(int number, void* object) {
  // The hint lives on the stack and is gone when the call returns, so a view must not keep a
  // pointer to it. The null sender means no view is skipped.
  CMapHint mapHint(number, object);
  UpdateAllViews(nullptr, &mapHint);
}

bool CFenwoldDoc::IsModified() const {
  if (map_) return map_->bModified != 0;
  return wxDocument::IsModified();
}

void CFenwoldDoc::Modify(bool modified) {
  // Both flags are set, so IsModified gives the same answer from wx's flag once the map is gone.
  if (map_) map_->bModified = modified ? 1 : 0;
  wxDocument::Modify(modified);
}

// ---------------------------------------------------------------------------
// New, open, save

bool CFenwoldDoc::OnNewDocument() {
  // While this is false OnSaveModified asks nothing, so a document whose making fails can be
  // closed quietly.
  made_ = false;
  MakeEmpty();
  if (CMapDocTemplate* templ = CMapDocTemplate::Instance()) SetMapTitle(templ->NextUntitledName());
  int kind = TheApp() ? TheApp()->TakeNewMapKind() : -1;
  // No kind chosen, or no application object, means a new map from a URL.
  if (kind == -1) kind = kNewMapFromUrl;

  if (kind == kResultsWindow) {
    // A results window: linked to the document it is made for.
    if (!pendingSource) return false;
    isResults_ = true;
    source_ = pendingSource;
    // With this both directions are linked; ShowSearchResults finds its new window through
    // results_ when the command returns.
    pendingSource->results_ = this;
    made_ = true;
    return true;
  }
  if (kind != kNewMapFromFile && kind != kNewMapFromUrl) return false;
  const auto& newMap = MapDialogs().newMap;
  // The dialog has to answer 1 and also have handed over a map through AdoptMap; an answer of 1
  // without a map still fails.
  if (!newMap || newMap(*this, kind, TheMainFrame()) != 1 || !map_) return false;

  // Filled before the hints go out, so the record is ready when the views are told of the new
  // root.
  FillRootRecord();
  made_ = true;
  SendHint(hint::kSetRoot);
  SendHint(hint::kRebuild);
  // A map read from the server's published copy keeps its own open items.
  if (!map_->bPublished && map_->HomePage && map_->HomePage->bInstance) SendHint(hint::kExpand1);
  return true;
}

bool CFenwoldDoc::OnOpenDocument(const wxString& path) {
  made_ = false;
  MakeEmpty();
  map_ = std::make_unique<SITE>();  // the current map from now on
  int result = 0;
  {
    CFileProgress meter(false, std::string(GetFileNamePart(path).utf8_str()));
    result = map_->ReadMap(FileSystemPath(path).c_str(), FileProgressCallback, &meter);
    // Taken before the result is examined, so the record is owned and freed even after a failed
    // read.
    server_.reset(map_->Server);  // the document owns the server record the reader made
    if (result == 5) new CFileErrorTask(ids::kCantOpenMapFile);  // the idle list owns it
    if (result == 6) new CFileErrorTask(ids::kWrongVersion);
  }
  // Results other than 5 and 6 fail without a message from here. The partly read map stays until
  // the next DeleteContents.
  if (result != 0) return false;

  // Comes before FillRootRecord, so the root's label text is built with the label set the map ends
  // up with.
  ApplyDefaultsToOpenedMap(*map_);
  FillRootRecord();
  // An opened map is titled with its server's domain, not its file name; a later Save gives it the
  // file name.
  SetMapTitle(wxString::FromUTF8(server_ && server_->ServerDomain ? server_->ServerDomain : ""));
  made_ = true;
  SendHint(hint::kSetRoot);
  SendHint(hint::kRebuild);
  SendHint(hint::kFindAndSelect, map_->HomePage);
  return true;
}

bool CFenwoldDoc::OnSaveDocument(const wxString& path) {
  SITE* map = CommandSite();
  if (!map) return false;
  // Every object, and the fields a publish leaves out written again.
  PrepareForSave(CurrentSaveFilter());
  int result = 0;
  {
    CFileProgress meter(true, std::string(GetFileNamePart(path).utf8_str()));
    result = map->WriteMap(FileSystemPath(path).c_str(), 0, FileProgressCallback, &meter);
  }
  if (result == 0) {
    // Clears the map's own flag and wx's flag together.
    Modify(false);
    return true;
  }
  // The writer cleared the flag before it failed (and said why).
  map->bModified = 1;
  return false;
}

bool CFenwoldDoc::Save() {
  const wxString path = GetFilename();
  // A path that can be written is used without any question; otherwise the name is asked for
  // instead of letting the write fail.
  if (!path.empty() && Writable(path)) return DoSave(&path, true);
  return DoSave(nullptr, true);
}

bool CFenwoldDoc::SaveAs() { return DoSave(nullptr, true); }

bool CFenwoldDoc::OtherDocumentHasFile(const wxString& path) const {
  wxDocManager* manager = GetDocumentManager();
  if (!manager) return false;
  const std::string file = FileSystemPath(path);
  for (wxDocument* other : manager->GetDocumentsVector()) {
    // Documents of other templates are passed over, and so is this one, which may save over its
    // own file.
    if (other == this || other->GetDocumentTemplate() != GetDocumentTemplate()) continue;
    const wxString otherPath = other->GetFilename();
    if (!otherPath.empty() && SameFile(file, FileSystemPath(otherPath))) return true;
  }
  return false;
}

bool CFenwoldDoc::DoSave(const wxString* path, bool replace) {
  wxString name = path ? *path : wxString();
  // A given path skips this whole block, including the check against other documents and the
  // replace question.
  if (name.empty()) {
    name = GetFilename();
    CMapDocTemplate* templ = CMapDocTemplate::Instance();
    if (replace && name.empty())
      name = DefaultSaveName(GetTitle(), templ ? templ->DocString(4) : wxString());
    PathRequest request;
    request.kind = PathRequest::kSaveFile;
    request.parent = TheMainFrame();
    request.title = Text(replace ? ids::kSaveAsTitle : ids::kSaveCopyTitle);
    request.wildcard = Text(ids::kMapFilter);
    request.defaultExtension = Text(ids::kMapExtension);
    const wxFileName start(name);
    request.initialFolder = start.GetPath();
    request.initialName = start.GetFullName();
    const std::optional<wxString> chosen = AskForPath(request);
    if (!chosen || chosen->empty()) return false;
    wxFileName chosenName(*chosen);
    // Only a name without any extension gets one: "plan" is extended, but "v1.2" stays, because
    // "2" counts as its extension.
    if (!chosenName.HasExt()) chosenName.SetExt(Text(ids::kMapExtension));
    name = chosenName.GetFullPath();

    // Tested on the final name, after the extension is added, and before the replace question,
    // which a refusal would make pointless.
    if (OtherDocumentHasFile(name)) {
      wxString message = Text(ids::kAnotherMapOpen);
      message.Replace("%1", name);
      wxMessageBox(message, Caption(), wxOK | wxICON_INFORMATION, TheMainFrame());
      return false;
    }
    // Adding the extension can turn an unused name into that of an existing file, so the question
    // is asked here, about the completed name.
    if (Exists(name)) {
      wxString question = Text(ids::kReplaceFile);
      question.Replace("%1", name);
      if (wxMessageBox(question, Text(ids::kSaveAsTitle),
                       wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, TheMainFrame()) != wxYES)
        return false;
    }
  }

  bool saved = false;
  {
    wxBusyCursor wait;
    saved = OnSaveDocument(name);
  }
  // A failed save leaves the old file as it was: nothing to delete.
  if (!saved) return false;
  // Without `replace` a copy was written, and the document keeps its path and title.
  if (replace) {
    // The absolute form keeps the path and its history entry valid if the current folder changes
    // later.
    const wxString full = AbsolutePath(name);
    SetFilename(full, true);
    SetMapTitle(GetFileNamePart(full));
    SetDocumentSaved(true);
    if (wxDocManager* manager = GetDocumentManager()) manager->AddFileToHistory(full);
  }
  return true;
}

bool CFenwoldDoc::OnSaveModified() {
  if (!made_ || closed_) return true;
  // The sheet comes before the modified test, because applying its pending changes may modify the
  // map. Without an application object 6 is used, which, not being kSheetCancel, lets the close go
  // on.
  const int sheet = TheApp() ? TheApp()->RefreshPropertySheet() : 6;
  if (sheet == kSheetCancel) return false;
  if (!IsModified()) return true;
  const wxString path = GetFilename();
  wxString question = Text(ids::kSaveChanges);
  question.Replace("%1", path.empty() ? GetTitle() : GetFileNamePart(path));
  switch (wxMessageBox(question, Caption(), wxYES_NO | wxCANCEL | wxICON_EXCLAMATION,
                       TheMainFrame())) {
    case wxYES:
      // Save's answer decides: a cancelled name dialog or a failed write keeps the document open.
      return Save();
    case wxNO:
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Closing

void CFenwoldDoc::PreCloseFrame(wxWindow* frame) {
  CFenwoldView* paneView = nullptr;
  for (wxView* view : GetViewsVector()) {
    if (view->GetFrame() == frame) paneView = dynamic_cast<CFenwoldView*>(view);
  }
  // Closing a results window, or a frame that shows no view of this document, leaves the other
  // windows alone.
  if (!paneView || paneView->IsResultsView()) return;
  // GetViewsVector returns a copy, so the loop holds even if views leave the document as their
  // frames are destroyed.
  for (wxView* view : GetViewsVector()) {
    wxWindow* other = view->GetFrame();
    if (other && other != frame) other->Destroy();
  }
}

bool CFenwoldDoc::OnCloseDocument() {
  if (closed_) return true;
  // Set before anything else, so a second call during the steps below returns at once.
  closed_ = true;
  ReleaseLinks();
  NotifyClosing();
  DeleteContents();
  wxDocument::Modify(false);
  return true;
}

void CFenwoldDoc::EmptyResults() {
  for (wxView* view : GetViewsVector()) {
    if (auto* mapView = dynamic_cast<CFenwoldView*>(view)) mapView->ForgetResults();
  }
}

void CFenwoldDoc::ReleaseLinks() {
  // A results document only unlinks itself; its source stays open and can get a new results
  // window.
  if (source_) {
    source_->results_ = nullptr;
    source_ = nullptr;
  }
  if (!results_) return;
  // Both pointers are cleared before the results document is closed, so its own ReleaseLinks finds
  // no link and does not come back here.
  CFenwoldDoc* results = results_;
  results_ = nullptr;
  results->source_ = nullptr;
  // Its list points into this map: it goes before the map does.
  results->EmptyResults();
  CMainFrame* frame = TheMainFrame();
  // While the main window closes, the results document is left to that closing; with no main
  // window it is closed here.
  if (!frame || !frame->IsClosing()) CloseMapDocument(*results);
}

// ---------------------------------------------------------------------------
// Commands

void CFenwoldDoc::OnExpand(int hintNumber) {
  if (!CommandSite()) return;
  SendHint(hintNumber);
}

void CFenwoldDoc::OnExplore() {
  const MapDialogEntries& dialogs = MapDialogs();
  // An entry may be empty when no such dialog is installed, and calling an empty function would
  // throw.
  if (!dialogs.explore || !CommandSite()) return;
  MapCommandContext context;
  context.document = this;
  context.map = CommandSite();
  context.mainWindow = TheMainFrame();
  // The views are not updated while the robot runs; afterwards the first
  // view's tree is brought up to date.
  if (!dialogs.explore(context)) return;
  if (CFenwoldView* view = FirstMapView()) view->RefreshTree();
}

void CFenwoldDoc::OnPublish() {
  const MapDialogEntries& dialogs = MapDialogs();
  if (!dialogs.publish || !CommandSite()) return;
  MapCommandContext context;
  context.document = this;
  context.map = CommandSite();
  context.mainWindow = TheMainFrame();
  dialogs.publish(context);
}

void CFenwoldDoc::OnSearch() {
  const MapDialogEntries& dialogs = MapDialogs();
  if (!dialogs.searchDialog) return;
  for (;;) {
    // Asked again in each round, as the context and the list are made anew for every retry.
    if (!CommandSite()) return;
    MapCommandContext context;
    context.document = this;
    context.map = CommandSite();
    context.mainWindow = TheMainFrame();
    std::unique_ptr<ObjectList> list;
    if (!dialogs.searchDialog(context, list)) return;
    if (!list || !list->head) {
      list.reset();
      wxMessageDialog box(TheMainFrame(), Text(ids::kNoObjectsFound), Text(ids::kPreviousSearchResults),
                          wxOK | wxCANCEL | wxICON_EXCLAMATION);
      // The OK button carries the retry text, so wxID_OK below means search again; any other
      // answer ends the command.
      box.SetOKCancelLabels(Text(ids::kSearchRetry), wxID_CANCEL);
      if (box.ShowModal() == wxID_OK) continue;  // Retry
      return;
    }
    const wxString title = GetTitle();
    const wxString results = Text(ids::kSearchResults);
    // The suffix is added once: "Map1" becomes "Map1 - " and the results text, while a search from
    // a window so titled keeps its title.
    ShowSearchResults(std::move(list), title.Contains(results) ? title : title + " - " + results);
    return;
  }
}

void CFenwoldDoc::ShowSearchResults(std::unique_ptr<ObjectList> list, const wxString& title) {
  // Must be set before the command below is processed, because OnNewDocument reads it while making
  // the results document.
  pendingSource = this;
  CFenwoldDoc* target = nullptr;
  if (!results_ && !source_ && !isResults_) {
    // A new results document, made by File New with kind 2: it links itself
    // to the pending source.
    if (CMainFrame* frame = TheMainFrame()) {
      wxCommandEvent event(wxEVT_MENU, WxIdOf(cmd::kNewResults));
      event.SetEventObject(frame);
      frame->ProcessWindowEvent(event);
    }
    // Set by OnNewDocument during the event, which is processed before the call returns; still
    // null when no document was made.
    target = results_;
  } else if (isResults_) {
    // A search from a results window fills that same window; when the source is gone it falls back
    // to this document.
    target = source_ && source_->results_ ? source_->results_ : this;
  } else {
    target = results_;
  }
  // Cleared so that a later File New cannot link to this document by accident.
  pendingSource = nullptr;
  if (!target) return;  // no window: the list is freed

  target->SetMapTitle(title);
  // The results window is the target's own view.
  if (CFenwoldView* view = target->FirstMapView()) {
    view->SetResultsView();
    if (auto* frame = dynamic_cast<wxMDIChildFrame*>(view->GetFrame())) frame->Activate();
  }
  // The old list is dropped before the new one is offered.
  target->SendHint(hint::kEmpty);
  CMapHint showList(hint::kResultList, list.get());
  target->UpdateAllViews(nullptr, &showList);
  // Once a window has taken the list, the pointer gives up ownership, or the list would be freed
  // twice. An untaken list is freed on return.
  if (showList.Taken()) list.release();  // the window's now
}

// ---------------------------------------------------------------------------
// Helpers

int CFenwoldDoc::LoadDefaultDisplayFilter(CDisplayFilter& filter) {
  // The leading :: reaches the free function; without it the member would call itself without end.
  return ::LoadDefaultDisplayFilter(filter);
}

int CFenwoldDoc::LoadDefaultLabels(CLabelSet& labels) { return ::LoadDefaultLabels(labels); }

wxString CFenwoldDoc::GetFileNamePart(const wxString& path) {
  // The search runs from the end, and a backslash wins over a slash: "/maps/site" gives "site",
  // but "a\b/c" gives "b/c".
  int cut = path.Find('\\', true);
  if (cut == wxNOT_FOUND) cut = path.Find('/', true);
  return cut == wxNOT_FOUND ? path : path.Mid(static_cast<size_t>(cut) + 1);
}

wxString CFenwoldDoc::DefaultSaveName(const wxString& title, const wxString& extension) {
  // "My Long Map" is cut to "My Long " and then at its first blank, giving "My" plus the
  // extension. A title that starts with one of these characters leaves the extension alone.
  wxString name = title.Left(8);
  const size_t bad = name.find_first_of(" #%;/\\");
  if (bad != wxString::npos) name.Truncate(bad);
  return name + extension;
}
