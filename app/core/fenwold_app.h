#pragma once
// The program's application object. It is made before wx starts (by the
// edition's entry point, with its edition number), and it owns the
// settings store, the deferred-delete task (the first idle task), the
// wait-cursor watchdog with its pulse, the engine's start and stop, the
// engine services, the program options, the document manager with the
// recent-file list, and the object property sheet.
//
// OnInit, in order: the splash (edition 1, option 0 on; its picture by the
// display's depth), the watchdog, the engine, the recent-file list (four
// entries), the program options, the document templates that are
// registered, the main frame of the edition, restored to the rectangle of
// option 1 when that is a rectangle on a display, shown; then a map named
// on the command line is opened by the registered opener.
// OnExit, before wx deletes its own objects: the watchdog stops, the
// recent-file list and the program options are saved, the engine stops,
// the deferred queue is emptied once, both hook lists are deleted, then
// the settings are written.
//
// Events: every event goes through FilterEvent, which offers the main
// frame's events (its menus' too) to the message hooks first, then passes
// them through the busy gate (core/busy_state.h), keeps unserved commands
// disabled and refuses to run a disabled command (core/command_state.h),
// and lets the flagged idle tasks run when the cursor is updated. Idle time
// runs wx's own idle processing and the idle tasks: all of them normally,
// only the flagged ones while a menu or a modal dialog is open, none while
// a busy state is active (its pump is not idle time). More idle time is
// asked for only when a task wants it.
//
// An exception that escapes an event handler leaves the program running;
// its text goes to standard error.
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/modalhook.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/app_services.h"
#include "core/engine_run.h"
#include "core/property_sheet.h"

class CBusyCursorWatchdog;
class CDeferredDeleteTask;
class CMainFrame;
class CRecentFileList;
class CSettings;
class CWatchdogPulse;
class MapObject;
class wxDialog;

// The six program options, loaded from and saved to settings 2 to 7.
class CProgramOptions {
 public:
  virtual ~CProgramOptions() = default;
  int applyDefaultFilter = 1;
  int applyDefaultLabel = 1;
  int openDefaultFilter = 0;
  int openDefaultLabel = 0;
  int rightDClickAction = 1;
  int leftDClickAction = 0;
};

// Tells whether a modal dialog is running (idle time then runs only the
// flagged tasks).
class CModalTracker final : public wxModalDialogHook {
 public:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;
  bool Running() const { return !open_.empty(); }

 private:
  std::vector<wxDialog*> open_;
};

// The document manager: its recent-file list holds four maps.
class CDocManager final : public wxDocManager {
 public:
  CDocManager();
  wxFileHistory* OnCreateFileHistory() override;
  CRecentFileList* RecentFiles() const;
};

// What the map documents add to the program: their template, the opening
// of a map named on the command line, what the main frame gets once it is
// made (files dropped on it), and closing every map (the save prompts, then
// the documents; false when the user cancelled, unless forced).
struct MapDocumentHooks {
  std::function<void(wxDocManager& manager, int edition)> addTemplates;
  std::function<void(const wxString& path)> openCommandLine;
  std::function<void(CMainFrame& frame)> frameMade;
  std::function<bool(bool force)> closeAll;
};

class CFenwoldApp : public wxApp {
 public:
  explicit CFenwoldApp(int edition);
  ~CFenwoldApp() override;

  bool OnInit() override;
  int OnExit() override;
  int FilterEvent(wxEvent& event) override;
  bool OnExceptionInMainLoop() override;

  int Edition() const { return edition_; }
  CMainFrame* MainFrame() const;
  CDocManager* DocManager() const { return docManager_.get(); }
  CRecentFileList* RecentFiles() const;
  CProgramOptions& ProgramOptions() { return programOptions_; }
  // The engine of the run (a test restarts it tuned).
  CEngineRun& EngineRun() { return engine_; }
  void LoadProgramOptions();
  void SaveProgramOptions();

  // The kind of document the next File New makes: -1 none (a new map from
  // a URL), 0 a map from local files, 1 a map from a URL, 2 a results
  // window. Set by the new-map commands; TakeNewMapKind answers it and
  // sets it back to -1.
  int newMapKind = -1;
  int TakeNewMapKind();

  // The splash of the edition (edition 1, option 0 on), its picture chosen
  // by the display's colour depth.
  void ShowSplashIfWanted();

  // The object property sheet: made by `maker` on first use, then kept;
  // handed `object`, shown when hidden; without an object it comes to the
  // top and the focus goes back to the main window. Nothing without a
  // maker.
  void SetObjectSheetMaker(ObjectSheetMaker maker) { sheetMaker_ = std::move(maker); }
  void ShowPropertySheet(MapObject* object);
  CObjectSheet* PropertySheet() const { return propertySheet_.get(); }
  // The visible sheet's answer whether pending changes are to be applied;
  // 6 (Yes) when no sheet is shown.
  int RefreshPropertySheet();

  // The map documents' hooks (map_documents.h installs its own by default).
  static void SetMapDocumentHooks(MapDocumentHooks hooks);
  // Close All, the main window's close and exit: every save prompt, then
  // every map closes; false when the user cancelled (unless `force`).
  bool CloseAllMaps(bool force);

  // The commands of the application, by number (for the command table and
  // tests): Export, Close All, Technical Support, About.
  void OnExport();
  void OnCloseAll();
  void OnTechnicalSupport();
  void OnAppAbout();
  // The text of the Technical Support message.
  static wxString TechnicalSupportText();

 private:
  void OnIdle(wxIdleEvent& event);
  void BindCommands();
  bool PlaceMainFrame(CMainFrame& frame);

  int edition_;
  CDeferredDeleteTask* deferredDelete_ = nullptr;  // a node of the idle list, which owns it
  std::unique_ptr<CSettings> settings_;
  std::unique_ptr<CBusyCursorWatchdog> watchdog_;
  std::unique_ptr<CWatchdogPulse> pulse_;
  CEngineRun engine_;
  CAppEngineServices services_;
  CProgramOptions programOptions_;
  std::unique_ptr<CDocManager> docManager_;
  ObjectSheetMaker sheetMaker_;
  std::unique_ptr<CObjectSheet> propertySheet_;
  CModalTracker modalTracker_;
  long idleCount_ = 0;
};

// The running application object, or null.
CFenwoldApp* TheApp();
