#pragma once
// The program's application object. It is made before wx starts (by the
// edition's entry point, with its edition number), and it owns the
// settings store, the deferred-delete task (the first idle task), the
// wait-cursor watchdog with its pulse, the engine's start and stop, the
// engine services and the document manager.
//
// OnInit: the splash (edition 1, option 0 on), the watchdog, the engine,
// the services, the program options, the main frame with its one-pane
// status bar, restored to the rectangle of option 1.
// OnExit, before wx deletes its own objects: the watchdog stops, the
// program options are saved, the engine stops, the deferred queue is
// emptied once, both hook lists are deleted, then the settings are written.
//
// Events: every event goes through FilterEvent, which offers the main
// frame's events to the message hooks first, then passes them through the
// busy gate (core/busy_state.h). Idle time runs the idle tasks: all of them
// normally, only the flagged ones while a modal dialog runs, none while a
// busy state is active (its pump is not idle time).
#include <wx/app.h>
#include <wx/modalhook.h>

#include <memory>
#include <vector>

#include "core/app_services.h"
#include "core/engine_run.h"

class CBusyCursorWatchdog;
class CDeferredDeleteTask;
class CMainFrame;
class CSettings;
class CWatchdogPulse;
class wxDialog;
class wxDocManager;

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
  CProgramOptions& ProgramOptions() { return programOptions_; }
  void LoadProgramOptions();
  void SaveProgramOptions();

  // The kind of document the next File New makes (-1 none).
  int newMapKind = -1;

 private:
  void OnIdle(wxIdleEvent& event);

  int edition_;
  CDeferredDeleteTask* deferredDelete_ = nullptr;  // a node of the idle list, which owns it
  std::unique_ptr<CSettings> settings_;
  std::unique_ptr<CBusyCursorWatchdog> watchdog_;
  std::unique_ptr<CWatchdogPulse> pulse_;
  CEngineRun engine_;
  CAppEngineServices services_;
  CProgramOptions programOptions_;
  std::unique_ptr<wxDocManager> docManager_;
  CModalTracker modalTracker_;
  long idleCount_ = 0;
};

// The running application object, or null.
CFenwoldApp* TheApp();
