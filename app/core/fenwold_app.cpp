#include "core/fenwold_app.h"

#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "core/busy_state.h"
#include "core/edition.h"
#include "core/idle_tasks.h"
#include "core/settings.h"
#include "core/wait_cursor.h"
#include "frame/main_frame.h"
#include "frame/splash.h"
#include "platform/config_folder.h"

namespace {

CFenwoldApp* theApp = nullptr;

// The option of each program option, in id order.
struct ProgramOptionRow {
  int id;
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

bool IsMainFrameEvent(const wxEvent& event) {
  CMainFrame* frame = TheMainFrame();
  auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
  return frame && window && wxGetTopLevelParent(window) == frame;
}

}  // namespace

CFenwoldApp* TheApp() { return theApp; }

int CModalTracker::Enter(wxDialog* dialog) {
  open_.push_back(dialog);
  return wxID_NONE;
}

void CModalTracker::Exit(wxDialog* dialog) {
  const auto found = std::find(open_.begin(), open_.end(), dialog);
  if (found != open_.end()) open_.erase(found);
}

CFenwoldApp::CFenwoldApp(int edition)
    : edition_(edition), services_(edition::Info(edition).title) {
  theApp = this;
  deferredDelete_ = new CDeferredDeleteTask;  // owned by the idle list
  settings_ = std::make_unique<CSettings>(SettingsFilePath(edition::Info(edition).settingsName));
  Bind(wxEVT_IDLE, &CFenwoldApp::OnIdle, this);
}

CFenwoldApp::~CFenwoldApp() {
  // Normally done by OnExit; here for a start that failed before it.
  DeleteHookLists();
  settings_.reset();
  if (theApp == this) theApp = nullptr;
}

CMainFrame* CFenwoldApp::MainFrame() const { return TheMainFrame(); }

bool CFenwoldApp::OnInit() {
  const edition::EditionInfo& info = edition::Info(edition_);
  SetAppName(wxString::FromUTF8(info.title));
  SetAppDisplayName(wxString::FromUTF8(info.title));
  modalTracker_.Register();

  if (info.hasSplash && GetOption(kOptShowSplashScreen, kOptInt).number != 0) {
    new CSplashTask(SplashBitmapForDisplay());  // an idle task: it ends itself
  }
  if (!watchdog_) {
    watchdog_ = std::make_unique<CBusyCursorWatchdog>();
    pulse_ = std::make_unique<CWatchdogPulse>(*watchdog_);
  }
  SetEngineServices(&services_);
  engine_.Start();
  LoadProgramOptions();

  docManager_ = std::make_unique<wxDocManager>();
  auto* frame = new CMainFrame(docManager_.get(), wxString::FromUTF8(info.title));
  SetTopWindow(frame);
  const std::vector<int32_t> rect = GetOption(kOptApplicationRect, kOptQuad).list;
  if (rect.size() == 4 && rect[0] != rect[2]) {
    frame->SetSize(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
  } else {
    frame->Centre();
  }
  frame->Show();
  frame->Update();
  return true;
}

int CFenwoldApp::OnExit() {
  pulse_.reset();
  if (watchdog_) {
    watchdog_->Shutdown();
    watchdog_.reset();
  }
  SaveProgramOptions();
  engine_.Stop();
  SetEngineServices(nullptr);
  DeleteHookLists();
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

int CFenwoldApp::FilterEvent(wxEvent& event) {
  if (*MessageHookList() && IsMainFrameEvent(event) && DispatchMessageHooks(event))
    return Event_Processed;
  const int gate = BusyGateFilter(event);
  return gate == -1 ? Event_Skip : gate;
}

bool CFenwoldApp::OnExceptionInMainLoop() {
  // An exception that escapes an event handler is dropped without a
  // message; the program goes on.
  return true;
}

void CFenwoldApp::OnIdle(wxIdleEvent& event) {
  event.Skip();
  if (CBusyState::Active()) return;
  if (RunIdleTasks(idleCount_, modalTracker_.Running())) {
    event.RequestMore();
    ++idleCount_;
  } else {
    idleCount_ = 0;
  }
}
