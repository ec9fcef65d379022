/*
 * Runs the application from start to exit and filters its events on the way. OnInit builds the
 * parts in the order they need each other, and OnExit takes them down, saving lists and options
 * while the settings store still exists. FilterEvent sees an event before its handlers: message
 * hooks come first, then the busy gate, then the command check, which asks the same update
 * handlers that BindCommands installs. OnIdle and cursor events both drive the idle task list. The
 * helpers look up the main frame on each call, so they also work while there is none.
 */
#include "core/fenwold_app.h"

#include <wx/aui/auibar.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <exception>
#include <iostream>

#include "core/busy_state.h"
#include "dialogs/commands/map_command_dialogs.h"
#include "core/command_state.h"
#include "core/edition.h"
#include "core/idle_tasks.h"
#include "core/map_access.h"
#include "core/path_dialogs.h"
#include "core/settings.h"
#include "core/wait_cursor.h"
#include "dialogs/newmap/new_map.h"
#include "dialogs/verify/verify_links.h"
#include "document/map_dialogs.h"
#include "document/map_documents.h"
#include "frame/about_dlg.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "frame/recent_files.h"
#include "frame/splash.h"
#include "model/site.h"
#include "platform/config_folder.h"
#include "res/commands.h"
#include "res/strings.h"
#include "version_info.h"

namespace {

CFenwoldApp* theApp = nullptr;

// The set is built on first use, so SetMapDocumentHooks works even before the application object
// exists.
MapDocumentHooks& Hooks() {
  static MapDocumentHooks hooks = DefaultMapDocumentHooks();
  return hooks;
}

// The option of each program option, in id order.
struct ProgramOptionRow {
  int id;
  // A pointer to member lets one loop load or save each option through its row.
  int CProgramOptions::*field;
};
constexpr ProgramOptionRow kProgramOptionRows[] = {
    {kOptApplyDefaultFilter, &CProgramOptions::applyDefaultFilter},
    {kOptApplyDefaultLabel, &CProgramOptions::applyDefaultLabel},
    {kOptOpenDefaultFilter, &CProgramOptions::openDefaultFilter},
    {kOptOpenDefaultLabel, &CProgramOptions::openDefaultLabel},
    {kOptRightDClickAction, &CProgramOptions::rightDClickAction},
    {kOptLeftDClickAction, &CProgramOptions::leftDClickAction},
};

// A dialog is its own top-level window even when the main frame is its parent, so events from
// inside a dialog fail this test.
bool InMainFrame(wxWindow* window) {
  CMainFrame* frame = TheMainFrame();
  return frame && window && wxGetTopLevelParent(window) == frame;
}

// The window whose menu `menu` is (the frame of its menu bar, or the
// window that opened it as a popup).
wxWindow* WindowOfMenu(wxMenu* menu) { return menu ? menu->GetWindow() : nullptr; }

// A wxMenu is not a wxWindow, so a menu event is traced to the window that holds the menu. An
// event with no object, or with one of another kind, gives a null window and so false.
bool IsMainFrameEvent(const wxEvent& event) {
  wxObject* object = event.GetEventObject();
  if (auto* menu = dynamic_cast<wxMenu*>(object)) return InMainFrame(WindowOfMenu(menu));
  return InMainFrame(dynamic_cast<wxWindow*>(object));
}

// Menus, toolbars and the frame itself (its keys) carry commands; other
// windows' update events are their own.
bool IsCommandSource(const wxEvent& event) {
  wxObject* object = event.GetEventObject();
  if (auto* menu = dynamic_cast<wxMenu*>(object)) return InMainFrame(WindowOfMenu(menu));
  auto* window = dynamic_cast<wxWindow*>(object);
  if (!InMainFrame(window)) return false;
  // A menu event counts from any window inside the main frame, while an update event must come
  // from the frame itself or a toolbar.
  if (event.GetEventType() == wxEVT_MENU) return true;
  return window == TheMainFrame() || dynamic_cast<wxAuiToolBar*>(window) ||
         dynamic_cast<wxToolBar*>(window);
}

// Event_Skip lets the event go on to its handlers; Event_Processed ends it here. Ids that map to
// no command pass untouched.
int FilterCommand(wxEvent& event) {
  if (!IsCommandSource(event)) return wxEventFilter::Event_Skip;
  const int command = CommandOf(event.GetId());
  if (command == 0) return wxEventFilter::Event_Skip;
  if (IsUnservedCommand(command)) {
    // The event is answered here and stopped, so no later handler can enable the item again. A
    // menu event for the same command is swallowed by the same return.
    if (event.GetEventType() == wxEVT_UPDATE_UI) static_cast<wxUpdateUIEvent&>(event).Enable(false);
    return wxEventFilter::Event_Processed;
  }
  // IsCommandEnabled sends an update event from the main frame, which passes through this filter
  // again. Only menu events ask the question, so the nested call does not recurse further.
  if (event.GetEventType() == wxEVT_MENU && !IsCommandEnabled(TheMainFrame(), command))
    return wxEventFilter::Event_Processed;  // a disabled command does not run
  return wxEventFilter::Event_Skip;
}

bool IsOnSomeDisplay(const wxRect& rect) {
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    // Any overlap is enough: a frame mostly off the screen still counts as visible.
    if (wxDisplay(i).GetGeometry().Intersects(rect)) return true;
  }
  return false;
}

// The export's progress answer: always go on.
int GoOn(void*, int, uint32_t, uint32_t) { return 2; }

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||" without its closing
// bars, as wx's dialogs want it.
wxString Wildcard(const char* filter) {
  // "A|*.a||" becomes "A|*.a". The loop takes off however many bars close the text, and text
  // without any stays as it is.
  wxString text = wxString::FromUTF8(filter);
  while (text.EndsWith("|")) text.RemoveLast();
  return text;
}

}  // namespace

CFenwoldApp* TheApp() { return theApp; }

int CModalTracker::Enter(wxDialog* dialog) {
  open_.push_back(dialog);
  // wxID_NONE lets the dialog open as usual; any other value would become the result of ShowModal
  // without the dialog being shown.
  return wxID_NONE;
}

void CModalTracker::Exit(wxDialog* dialog) {
  // The dialog is searched for, not popped from the end, so dialogs may close in any order and one
  // that was never entered is ignored.
  const auto found = std::find(open_.begin(), open_.end(), dialog);
  if (found != open_.end()) open_.erase(found);
}

// The false keeps the base constructor from initializing: virtual calls made there would not reach
// OnCreateFileHistory below, and a plain wx history would be made. Called from this body,
// Initialize does reach it.
CDocManager::CDocManager() : wxDocManager(0, false) { Initialize(); }

wxFileHistory* CDocManager::OnCreateFileHistory() { return new CRecentFileList; }

CRecentFileList* CDocManager::RecentFiles() const {
  // The cast holds because OnCreateFileHistory makes no other type.
  return static_cast<CRecentFileList*>(GetFileHistory());
}

// Replaces the whole set: a hook left empty is skipped or falls back to the code at its call, not
// to the default hook. All but closeAll are read during OnInit, so they must be set before it;
// closeAll is read at each close.
void CFenwoldApp::SetMapDocumentHooks(MapDocumentHooks hooks) { Hooks() = std::move(hooks); }

CFenwoldApp::CFenwoldApp(int edition)
    : edition_(edition), services_(edition::Info(edition).title) {
  theApp = this;
  deferredDelete_ = new CDeferredDeleteTask;  // owned by the idle list
  settings_ = std::make_unique<CSettings>(SettingsFilePath(edition::Info(edition).settingsName));
  Bind(wxEVT_IDLE, &CFenwoldApp::OnIdle, this);
}

CFenwoldApp::~CFenwoldApp() {
  // Normally done by OnExit; here for a start that failed before it.
  propertySheet_.reset();
  // After a normal OnExit the lists are already empty and this does nothing.
  DeleteHookLists();
  settings_.reset();
  if (theApp == this) theApp = nullptr;
}

CMainFrame* CFenwoldApp::MainFrame() const { return TheMainFrame(); }

CRecentFileList* CFenwoldApp::RecentFiles() const {
  return docManager_ ? docManager_->RecentFiles() : nullptr;
}

void CFenwoldApp::ShowSplashIfWanted() {
  if (!edition::Info(edition_).hasSplash) return;
  if (GetOption(kOptShowSplashScreen, kOptInt).number == 0) return;
  new CSplashTask(SplashBitmapForDisplay());  // an idle task: it ends itself
}

bool CFenwoldApp::OnInit() {
  const edition::EditionInfo& info = edition::Info(edition_);
  SetAppName(wxString::FromUTF8(info.title));
  SetAppDisplayName(wxString::FromUTF8(info.title));
  modalTracker_.Register();

  ShowSplashIfWanted();
  // The pulse holds a reference to the watchdog, so it is made second and OnExit destroys it
  // first.
  if (!watchdog_) {
    watchdog_ = std::make_unique<CBusyCursorWatchdog>();
    pulse_ = std::make_unique<CWatchdogPulse>(*watchdog_);
  }
  // The services are in place before the engine starts, and OnExit withdraws them only after it
  // has stopped.
  SetEngineServices(&services_);
  engine_.Start();

  docManager_ = std::make_unique<CDocManager>();
  RecentFiles()->LoadFromSettings();
  LoadProgramOptions();
  if (Hooks().addTemplates) Hooks().addTemplates(*docManager_, edition_);
  RegisterNewMapDialogs();
  RegisterVerifyLinksDialogs();

  auto* frame = new CMainFrame(docManager_.get(), edition_);
  // A frame that could not be created goes through Destroy, as wx windows do, and false ends the
  // start; OnExit is then not called, which leaves the cleanup to the destructor.
  if (!frame->Created()) {
    frame->Destroy();
    return false;
  }
  SetTopWindow(frame);
  if (Hooks().frameMade) Hooks().frameMade(*frame);
  // Needs the document manager, since one update handler is bound on it.
  BindCommands();
  InstallMapCommandDialogs(*this);
  PlaceMainFrame(*frame);
  frame->Show();
  frame->Update();

  if (Hooks().openCommandLine && argc > 1) Hooks().openCommandLine(argv[1]);
  return true;
}

bool CFenwoldApp::PlaceMainFrame(CMainFrame& frame) {
  const std::vector<int32_t> stored = GetOption(kOptApplicationRect, kOptQuad).list;
  // A rectangle that was never stored (left = right), is not one, or lies
  // on no display leaves the frame where wx puts it.
  if (stored.size() == 4 && stored[0] < stored[2] && stored[1] < stored[3]) {
    // The stored order is left, top, right, bottom: {100, 50, 900, 650} gives a frame at (100,
    // 50), 800 wide and 600 high.
    const wxRect rect(stored[0], stored[1], stored[2] - stored[0], stored[3] - stored[1]);
    if (IsOnSomeDisplay(rect)) {
      frame.SetSize(rect);
      return true;
    }
  }
  frame.Centre();
  return false;
}

int CFenwoldApp::OnExit() {
  pulse_.reset();
  if (watchdog_) {
    watchdog_->Shutdown();
    watchdog_.reset();
  }
  // The recent list lives in the document manager and is saved through the settings, so both must
  // still exist here; they are released further down.
  if (CRecentFileList* recent = RecentFiles()) recent->SaveToSettings();
  SaveProgramOptions();
  engine_.Stop();
  SetEngineServices(nullptr);
  propertySheet_.reset();
  DeleteHookLists();
  // DeleteHookLists has just deleted the task, so the pointer would dangle.
  deferredDelete_ = nullptr;
  settings_.reset();  // writes the changed options
  modalTracker_.Unregister();
  docManager_.reset();
  return wxApp::OnExit();
}

void CFenwoldApp::LoadProgramOptions() {
  for (const ProgramOptionRow& row : kProgramOptionRows) {
    programOptions_.*row.field = GetOption(row.id, kOptInt).number;
  }
}

void CFenwoldApp::SaveProgramOptions() {
  for (const ProgramOptionRow& row : kProgramOptionRows) {
    SetOption(row.id, kOptInt, programOptions_.*row.field);
  }
}

// Reading resets the kind, so one command's choice cannot carry over to the next new document.
int CFenwoldApp::TakeNewMapKind() {
  const int kind = newMapKind;
  newMapKind = -1;
  return kind;
}

int CFenwoldApp::FilterEvent(wxEvent& event) {
  // The test for an empty list comes first because every event passes here, and it spares the
  // casts and window lookups when no hook is installed.
  if (*MessageHookList() && IsMainFrameEvent(event) && DispatchMessageHooks(event))
    return Event_Processed;
  const int gate = BusyGateFilter(event);
  // -1 is Event_Skip, meaning that the gate has no objection; any other answer is final.
  if (gate != -1) return gate;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_UPDATE_UI || type == wxEVT_MENU) return FilterCommand(event);
  if (type == wxEVT_MENU_OPEN || type == wxEVT_MENU_CLOSE) {
    CMainFrame* frame = TheMainFrame();
    wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu();
    if (frame && menu && InMainFrame(WindowOfMenu(menu))) {
      if (type == wxEVT_MENU_OPEN) {
        frame->PopupOpening(menu, RecentFiles());
      } else {
        frame->PopupClosed(menu);
      }
    }
    // Opening and closing are only observed, so wx still handles the menu event.
    return Event_Skip;
  }
  if (type == wxEVT_SET_CURSOR && !CBusyState::Active() && IsMainFrameEvent(event)) {
    // Cursor updates keep the flagged idle tasks going while a menu or a
    // modal loop holds the events.
    static bool running = false;
    // A task may itself set off a cursor event, which would come back here and start a second pass
    // inside the first; the flag stops that.
    if (!running) {
      running = true;
      RunIdleTasks(0, true);
      running = false;
    }
  }
  return Event_Skip;
}

// Returning true tells wx to go on with the main loop; false would end it.
bool CFenwoldApp::OnExceptionInMainLoop() {
  // The program goes on; the exception's text goes to standard error.
  const char* title = edition::Info(edition_).title;
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      std::cerr << title << ": " << error.what() << std::endl;
    } catch (...) {
      std::cerr << title << ": an unknown exception ended a command" << std::endl;
    }
  }
  return true;
}

void CFenwoldApp::OnIdle(wxIdleEvent& event) {
  // Skipped before the early return, so wx gets its idle processing in a busy state too.
  event.Skip();  // wx's own idle processing
  if (CBusyState::Active()) return;
  CMainFrame* frame = TheMainFrame();
  const bool flaggedOnly = modalTracker_.Running() || (frame && frame->IsMenuOpen());
  // The count tells tasks how many passes in a row have wanted more. If two passes ask for more
  // and the third does not, they receive 0, 1 and 2, and the next idle period starts at 0 again.
  if (RunIdleTasks(idleCount_, flaggedOnly)) {
    event.RequestMore();
    ++idleCount_;
  } else {
    idleCount_ = 0;
  }
}

// ---------------------------------------------------------------------------
// The application's commands.

void CFenwoldApp::BindCommands() {
  auto command = [this](int number, void (CFenwoldApp::*handler)()) {
    Bind(wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, WxIdOf(number));
  };
  // The kind is set before CreateNewDocument because the document is made within that call, and
  // TakeNewMapKind has to find it there.
  auto newMap = [this](int number, int kind) {
    Bind(wxEVT_MENU,
         [this, kind](wxCommandEvent&) {
           newMapKind = kind;
           docManager_->CreateNewDocument();
         },
         WxIdOf(number));
  };
  newMap(cmd::kNewMapFromUrl, 1);
  newMap(cmd::kNewMapFromFile, 0);
  newMap(cmd::kNewResults, 2);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowPropertySheet(GetSelectedMapObject()); },
       WxIdOf(cmd::kProperties));
  command(cmd::kExport, &CFenwoldApp::OnExport);
  command(cmd::kCloseAll, &CFenwoldApp::OnCloseAll);
  command(cmd::kTechnicalSupport, &CFenwoldApp::OnTechnicalSupport);
  command(cmd::kAbout, &CFenwoldApp::OnAppAbout);

  // Enabling.
  auto enable = [this](int number, std::function<bool()> rule) {
    // The rule runs afresh at each update event. IsCommandEnabled reaches these handlers too, so a
    // false rule or a busy state also keeps the command from running by key or button.
    Bind(wxEVT_UPDATE_UI,
         [rule](wxUpdateUIEvent& event) { event.Enable(!CBusyState::Active() && rule()); },
         WxIdOf(number));
  };
  const auto hasActiveChild = [] {
    CMainFrame* frame = TheMainFrame();
    return frame && frame->GetActiveChild();
  };
  // New maps: while their dialogs are there (File New is the document
  // manager's, which would enable it with any template).
  const auto newMapServed = [] { return static_cast<bool>(MapDialogs().newMap); };
  enable(cmd::kNewMapFromUrl, newMapServed);
  enable(cmd::kNewMapFromFile, newMapServed);
  // Bound on the manager itself because handlers bound at run time are tried before its static
  // event table. The event is not skipped, so the manager's own rule does not get to overrule this
  // one.
  docManager_->Bind(wxEVT_UPDATE_UI,
                    [newMapServed](wxUpdateUIEvent& event) {
                      event.Enable(!CBusyState::Active() && newMapServed());
                    },
                    WxIdOf(cmd::kFileNew));
  enable(cmd::kStatistics, hasActiveChild);
  enable(cmd::kProperties, hasActiveChild);
  enable(cmd::kCompareUpdate, hasActiveChild);
  enable(cmd::kExport, [] { return ActiveMapSite() != nullptr; });
  enable(cmd::kCloseAll, [] {
    CMainFrame* frame = TheMainFrame();
    return frame && frame->MdiClient() && frame->MdiClient()->CountChildFrames() > 0;
  });
}

void CFenwoldApp::OnExport() {
  SITE* site = ActiveMapSite();
  // Checked again here because the method is public and can be called without passing the command
  // filter.
  if (!site || CBusyState::Active()) return;
  PathRequest request;
  request.kind = PathRequest::kSaveFile;
  request.parent = TheMainFrame();
  request.title = wxString::FromUTF8(LoadString(ids::kExportTitle));
  request.wildcard = Wildcard(LoadString(ids::kExportFilter));
  request.defaultExtension = wxString::FromUTF8(LoadString(ids::kExportExtension));
  request.overwritePrompt = true;
  const std::optional<wxString> path = AskForPath(request);
  if (!path) return;
  // Of the results of Export, only 5 brings up the message.
  if (site->Export(path->utf8_str(), nullptr, &GoOn, nullptr) == 5) {
    // The loaded string is the format and the path its single argument, so it must hold exactly
    // one string placeholder.
    wxMessageBox(wxString::Format(wxString::FromUTF8(LoadString(ids::kExportFailed)), *path),
                 wxString::FromUTF8(edition::Info(edition_).title), wxOK | wxICON_EXCLAMATION,
                 TheMainFrame());
  }
}

void CFenwoldApp::OnCloseAll() {
  if (CBusyState::Active()) return;
  CloseAllMaps(false);
}

// An installed closeAll hook takes over completely, and the code below serves when there is none.
// With no document manager there is nothing to close, which counts as success.
bool CFenwoldApp::CloseAllMaps(bool force) {
  if (Hooks().closeAll) return Hooks().closeAll(force);
  if (!docManager_) return true;
  // Every save prompt first; a cancel at one of them closes nothing.
  for (wxDocument* document : docManager_->GetDocumentsVector()) {
    // With `force` the prompts still appear, but a cancel no longer stops the loop. Without it, a
    // cancel at the second of three maps returns false with all three still open.
    if (!document->OnSaveModified() && !force) return false;
  }
  return docManager_->CloseDocuments(true);
}

wxString CFenwoldApp::TechnicalSupportText() {
  return wxString("Orvale Technical Support Hotline") + " " +
         wxString::FromUTF8(ORVALE_SUPPORT_PHONE);
}

void CFenwoldApp::OnTechnicalSupport() {
  wxMessageBox(TechnicalSupportText(), wxString::FromUTF8(edition::Info(edition_).title),
               wxOK | wxICON_INFORMATION, TheMainFrame());
}

void CFenwoldApp::OnAppAbout() {
  CAboutDlg dialog(TheMainFrame(), edition_);
  dialog.ShowModal();
}

void CFenwoldApp::ShowPropertySheet(MapObject* object) {
  // The sheet object can outlive its window; dropping it here lets the maker build a new one
  // below.
  if (propertySheet_ && !propertySheet_->Window()) propertySheet_.reset();  // its window went
  if (!propertySheet_) {
    if (!sheetMaker_) return;
    propertySheet_ = sheetMaker_(TheMainFrame(), object);
    if (!propertySheet_) return;
  }
  // Runs for a new sheet as well as a kept one, so each call hands over the current object, null
  // included.
  propertySheet_->SetObject(object);
  wxTopLevelWindow* window = propertySheet_->Window();
  if (!window) return;
  if (!window->IsShown()) {
    // Enabled before it is shown, so a sheet that was hidden while disabled takes input again.
    window->Enable();
    window->Show();
  }
  if (!object) {
    window->Raise();
    if (CMainFrame* frame = TheMainFrame()) frame->SetFocus();
  }
}

int CFenwoldApp::RefreshPropertySheet() {
  constexpr int kYes = 6;  // the message-box answer Yes
  // Without a visible sheet there is nobody to ask, and Yes lets the caller carry on as if the
  // user had agreed.
  if (!propertySheet_) return kYes;
  wxTopLevelWindow* window = propertySheet_->Window();
  if (!window || !window->IsShown()) return kYes;
  return propertySheet_->AskToApplyPending();
}
