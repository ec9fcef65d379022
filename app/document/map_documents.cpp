/*
 * Opens, finds and closes map documents, and gives the document manager the commands that work on
 * them. File Open, the recent files, the command line and dropped files all end in
 * OpenMapDocument, which looks for the file among the open documents before it has the template
 * make a new one. The menu commands to open, close or set up printing hold back while a busy state
 * is active, in their handlers as well as in their update events. DefaultMapDocumentHooks hands
 * the entry points to the application; the template must be installed before a map can open, since
 * OpenMapDocument reaches the manager through it.
 */
#include "document/map_documents.h"

#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/printdlg.h>

#include <string>
#include <vector>

#include "core/busy_state.h"
#include "core/map_access.h"
#include "core/path_dialogs.h"
#include "dialogs/map_dialog_entries.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_doc_template.h"
#include "document/map_hint.h"
#include "frame/main_frame.h"
#include "frame/recent_files.h"
#include "platform/same_file.h"
#include "res/commands.h"
#include "res/document_strings.h"
#include "res/strings.h"

namespace {

bool Busy() { return CBusyState::Active() != nullptr; }

// Gives the path in the file system's encoding, as SameFile is given it. A name that cannot be
// converted yields a null buffer, which becomes an empty string here.
std::string FileSystemPath(const wxString& path) {
  const wxCharBuffer bytes = path.fn_str();
  return bytes.data() ? std::string(bytes.data()) : std::string();
}

// The commands that only a map window serves: while none is active they
// are disabled, and wx's own handlers of the stock ones never run.
constexpr int kMapWindowCommands[] = {
    cmd::kFileSave,       cmd::kFileSaveAs,     cmd::kPrint,          cmd::kPrintPreview,
    cmd::kExpandAll,      cmd::kExpand1,        cmd::kExpand2,        cmd::kExpand3,
    cmd::kPublish,        cmd::kExplore,        cmd::kSearch,         cmd::kVerifyLinks,
    cmd::kLabels,         cmd::kDisplayOptions, cmd::kGotoMainRoute,  cmd::kMakeMainRoute,
    cmd::kExpandHereAll,  cmd::kExpandHere1,    cmd::kExpandHere2,    cmd::kExpandHere3,
    cmd::kExploreFromHere, cmd::kHideObject,
};

void OnFileOpen() {
  if (Busy()) return;
  PathRequest request;
  request.kind = PathRequest::kOpenFile;
  request.parent = TheMainFrame();
  request.title = wxString::FromUTF8(LoadString(ids::kOpenTitle));
  request.wildcard = wxString::FromUTF8(LoadString(ids::kMapFilter));
  request.mustExist = true;
  const std::optional<wxString> path = AskForPath(request);
  if (path && !path->empty()) OpenMapDocument(*path);
}

// Every open other than File Open: the domain goes back as the title (the
// open titled the window by its file).
CFenwoldDoc* OpenWithDomainTitle(const wxString& path) {
  CFenwoldDoc* document = OpenMapDocument(path);
  if (document) document->SendHint(hint::kDomainTitle);
  return document;
}

// The path is copied out of the history before the open, because the index may name another entry
// afterwards. A file that is open already counts as a success and keeps its entry.
void OnRecentFile(wxDocManager& manager, int index) {
  if (Busy()) return;
  wxFileHistory* history = manager.GetFileHistory();
  if (!history || index < 0 || static_cast<size_t>(index) >= history->GetCount()) return;
  const wxString path = history->GetHistoryFile(static_cast<size_t>(index));
  if (!OpenWithDomainTitle(path)) {
    // Find it again: the failed open may have changed the list.
    for (size_t i = 0; i < history->GetCount(); ++i) {
      if (history->GetHistoryFile(i) == path) {
        history->RemoveFileFromHistory(i);
        break;
      }
    }
  }
}

// OnSaveModified has to come first: CloseMapDocument asks nothing, so unsaved changes would be
// lost without a question. When it answers false the document stays open.
void OnFileClose() {
  if (Busy()) return;
  wxDocument* document = ActiveMapDocument();
  if (document && document->OnSaveModified()) CloseMapDocument(*document);
}

void OnPrintSetup(wxDocManager& manager) {
  if (Busy()) return;
  wxPageSetupDialog dialog(TheMainFrame(), &manager.GetPageSetupDialogData());
  // The dialog works on its own copy of the data, so a cancel leaves the shared page setup as it
  // was.
  if (dialog.ShowModal() == wxID_OK) manager.GetPageSetupDialogData() = dialog.GetPageSetupData();
}

void InstallCommands(wxDocManager& manager) {
  manager.Bind(wxEVT_MENU, [](wxCommandEvent&) { OnFileOpen(); }, wxID_OPEN);
  manager.Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(!Busy()); }, wxID_OPEN);
  for (int i = 0; i < kRecentFileCount; ++i) {
    // The menu ids run in step with the history's indices: wxID_FILE1 + 2 opens entry 2, the third
    // in the list. The index is captured by value because the loop variable is gone when the
    // handler runs.
    manager.Bind(wxEVT_MENU, [&manager, i](wxCommandEvent&) { OnRecentFile(manager, i); },
                 wxID_FILE1 + i);
    manager.Bind(wxEVT_UPDATE_UI,
                 [&manager, i](wxUpdateUIEvent& event) {
                   wxFileHistory* history = manager.GetFileHistory();
                   event.Enable(!Busy() && history && static_cast<size_t>(i) < history->GetCount());
                 },
                 wxID_FILE1 + i);
  }
  manager.Bind(wxEVT_MENU, [](wxCommandEvent&) { OnFileClose(); }, wxID_CLOSE);
  manager.Bind(wxEVT_UPDATE_UI,
               [](wxUpdateUIEvent& event) { event.Enable(!Busy() && ActiveMapDocument()); },
               wxID_CLOSE);
  manager.Bind(wxEVT_MENU, [&manager](wxCommandEvent&) { OnPrintSetup(manager); }, wxID_PRINT_SETUP);
  manager.Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(!Busy()); },
               wxID_PRINT_SETUP);
  // Reached only when no map window served them.
  for (int command : kMapWindowCommands) {
    // Handlers bound at run time are searched before the class's static event table. This empty
    // one does not skip the event, so the search ends here and the manager's stock handler for the
    // same id is not reached.
    manager.Bind(wxEVT_MENU, [](wxCommandEvent&) {}, WxIdOf(command));
    manager.Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); },
                 WxIdOf(command));
  }
}

void InstallTemplates(wxDocManager& manager, int edition) {
  // The constructor registers the template with the manager, which deletes it. The pointer need
  // not be kept, as CMapDocTemplate::Instance answers it.
  new CMapDocTemplate(&manager, edition);  // the manager's
  InstallCommands(manager);
  if (CFenwoldApp* app = TheApp()) InstallMapWindowDialogs(*app);
}

void OnFrameMade(CMainFrame& frame) {
  frame.DragAcceptFiles(true);
  frame.Bind(wxEVT_DROP_FILES, [](wxDropFilesEvent& event) {
    if (CMainFrame* main = TheMainFrame()) main->Raise();
    const wxString* files = event.GetFiles();
    // A file for which the open answers null does not stop the ones after it; an exception would
    // end the loop.
    for (int i = 0; files && i < event.GetNumberOfFiles(); ++i) {
      OpenWithDomainTitle(files[i]);
    }
  });
}

}  // namespace

// Answers null when there is no template or manager yet, when the path is empty, or when the
// document refuses the file. An exception from reading the file is passed on after the new
// document has been removed.
CFenwoldDoc* OpenMapDocument(const wxString& given, const OpenOptions& options) {
  CMapDocTemplate* templ = CMapDocTemplate::Instance();
  wxDocManager* manager = templ ? templ->GetDocumentManager() : nullptr;
  if (!manager || given.empty()) return nullptr;
  wxFileName name(given);
  name.MakeAbsolute();
  const wxString path = name.GetFullPath();

  // Open already: brought to the front.
  if (!options.untitled) {
    for (wxDocument* open : manager->GetDocumentsVector()) {
      auto* document = dynamic_cast<CFenwoldDoc*>(open);
      // Untitled copies have no file name and are passed over, so opening the same path later
      // makes a document of its own.
      if (document && !document->GetFilename().empty() &&
          SameFile(FileSystemPath(path), FileSystemPath(document->GetFilename()))) {
        if (CFenwoldView* view = document->FirstMapView()) {
          if (auto* frame = dynamic_cast<wxMDIChildFrame*>(view->GetFrame())) frame->Activate();
        }
        return document;
      }
    }
  }

  // The template makes the document, its view and its window.
  auto* document = dynamic_cast<CFenwoldDoc*>(templ->CreateDocument(path, 0));
  if (!document) return nullptr;
  document->SetDocumentName(templ->GetDocumentName());
  bool opened = false;
  // The document is in the manager's list from its creation on. Both ways of failing therefore
  // delete its views, and the document with them, so that no empty map window stays behind.
  try {
    opened = document->OnOpenDocument(path);
  } catch (...) {
    document->DeleteAllViews();
    throw;
  }
  if (!opened) {
    // Not made: it goes without any question.
    document->DeleteAllViews();
    return nullptr;
  }
  if (!options.untitled) {
    // As the class library names an opened document: by its file.
    document->SetFilename(path, true);
    document->SetMapTitle(CFenwoldDoc::GetFileNamePart(path));
    // Marks the document as having a file on disk, so that Save writes to it without asking for a
    // name.
    document->SetDocumentSaved(true);
    manager->AddFileToHistory(path);
  }
  if (CFenwoldView* view = document->FirstMapView()) {
    if (auto* frame = dynamic_cast<wxMDIChildFrame*>(view->GetFrame())) frame->Activate();
  }
  return document;
}

// All prompts come before the first close, so a cancel leaves every map open: with three maps and
// a cancel at the second, none is closed, though the first may have been saved by then. With
// `force` the prompts are still called, but their answers are ignored.
bool CloseAllMaps(bool force) {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  if (!manager) return true;
  for (wxDocument* document : manager->GetDocumentsVector()) {
    if (!document->OnSaveModified() && !force) return false;
  }
  if (CMapDocTemplate* templ = CMapDocTemplate::Instance()) templ->CloseAllDocuments(false);
  // Left: the results documents of maps closed while the main window
  // closes (emptied and unlinked already), and documents of other kinds.
  for (;;) {
    // The list is read afresh on each pass, because closing one document takes it, and possibly
    // others, out of the manager's list. The loop ends only when that list is empty.
    const wxDocVector left = manager->GetDocumentsVector();
    if (left.empty()) break;
    CloseMapDocument(*left.front());
  }
  return true;
}

MapDocumentHooks DefaultMapDocumentHooks() {
  MapDocumentHooks hooks;
  hooks.addTemplates = InstallTemplates;
  hooks.openCommandLine = [](const wxString& path) { OpenWithDomainTitle(path); };
  hooks.frameMade = OnFrameMade;
  hooks.closeAll = CloseAllMaps;
  return hooks;
}
