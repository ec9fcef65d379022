// The main() of in-process desktop tests (see gui_app.h).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "core/busy_state.h"
#include "core/fenwold_app.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "map_windows.h"
#include "x_server.h"

namespace gui::detail {
void Install(PrivateXServer* server, CFenwoldApp* application);
void ProgramEnded(int status);
}

namespace {

// Scratch folders of this process under the build tree (configuration,
// cache, data; answered, to be removed at the end), and a short runtime
// folder under /tmp.
std::string UseScratchFolders(const char* argv0) {
  namespace fs = std::filesystem;
  const std::string binary = fs::path(argv0).filename().string();
  const std::string name = binary + "-" + std::to_string(::getpid());
  const fs::path base = fs::path(ORVALE_BINARY_DIR) / "gui-runs" / name;
  std::error_code ignored;
  fs::remove_all(base, ignored);
  fs::create_directories(base / "config", ignored);
  fs::create_directories(base / "cache", ignored);
  fs::create_directories(base / "data", ignored);
  ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);  // desktop entries
  ::setenv("XDG_CACHE_HOME", (base / "cache").c_str(), 1);
  ::unsetenv("SYSTEMROOT");
  static char runtime[] = "/tmp/orv-XXXXXX";
  if (::mkdtemp(runtime)) ::setenv("XDG_RUNTIME_DIR", runtime, 1);
  return base.string();
}

// A failed wx assertion fails the running test instead of showing a dialog.
void ReportAssert(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message) {
  ADD_FAILURE() << "wx assertion failed at " << file.utf8_str() << ":" << line << " in "
                << function.utf8_str() << ": " << condition.utf8_str() << " "
                << message.utf8_str();
}

// The modal dialogs that run, innermost last: the harness ends those that a
// test left open before the program ends (registered before the program's
// own hooks, so it sees the dialogs that really run).
class RunningDialogs final : public wxModalDialogHook {
 public:
  int Enter(wxDialog* dialog) override {
    open_.push_back(dialog);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
      if (*it == dialog) {
        open_.erase(it);
        break;
      }
    }
  }
  wxDialog* Innermost() const { return open_.empty() ? nullptr : open_.back(); }

 private:
  std::vector<wxDialog*> open_;
};

RunningDialogs runningDialogs;

// The end of the program once every test ran, as its user ends it: a
// modal dialog left open by a test (one that failed on its way) is
// cancelled first, innermost first, each from within its own loop; an
// operation still running is stopped; then the map windows close without
// a question and the main loop ends. Closing the main frame under an open
// dialog would free the dialog's parent while its loop still runs.
// Each step runs from a GLib timeout, which every loop runs (a dialog's, a
// busy state's pump), so that each loop gets back to see its end.
gboolean EndStep(gpointer) {
  if (wxDialog* dialog = runningDialogs.Innermost()) {
    if (dynamic_cast<wxMessageDialog*>(dialog) && dialog->GetHandle()) {
      gtk_dialog_response(GTK_DIALOG(dialog->GetHandle()), GTK_RESPONSE_CANCEL);
    } else if (dialog->IsModal()) {
      dialog->EndModal(wxID_CANCEL);
    }
    return G_SOURCE_CONTINUE;
  }
  if (CBusyState* busy = CBusyState::Active()) {
    busy->Cancel();
    return G_SOURCE_CONTINUE;
  }
  if (CMainFrame* frame = TheMainFrame()) {
    // The frame's deletion, at the next idle time, ends the main loop.
    if (!frame->IsBeingDeleted()) {
      gui::CloseEveryMapWindow();
      frame->Close(true);
    }
    return G_SOURCE_CONTINUE;
  }
  wxTheApp->ExitMainLoop();
  return G_SOURCE_REMOVE;
}

void EndProgram() { g_timeout_add(10, &EndStep, nullptr); }

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  XInitThreads();  // the tests' own X clients run on the test thread
  PrivateXServer server;
  if (!server.Running()) {
    std::cerr << "Xvfb could not be started\n";
    return 1;
  }
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  ::setenv("GDK_BACKEND", "x11", 1);
  ::setenv("NO_AT_BRIDGE", "1", 1);
  ::unsetenv("WAYLAND_DISPLAY");
  const std::string scratch = UseScratchFolders(argv[0]);
  wxSetAssertHandler(ReportAssert);

  const char* editionText = std::getenv("ORVALE_TEST_EDITION");
  const int edition = editionText ? std::atoi(editionText) : 0;
  auto* application = new CFenwoldApp(edition);  // wx deletes it at clean-up
  wxApp::SetInstance(application);
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  if (!wxEntryStart(wxArgc, wxArgv)) {
    std::cerr << "wx could not start\n";
    return 1;
  }
  gui::detail::Install(&server, application);
  runningDialogs.Register();
  // Screenshots show the state a control is in, not a step of GTK's
  // transition to it (a check mark fades in).
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  if (!application->CallOnInit()) {
    std::cerr << "the program did not start\n";
    wxEntryCleanup();
    return 1;
  }

  std::atomic<int> result{1};
  std::atomic<bool> ended{false};
  std::thread tests([&] {
    result = RUN_ALL_TESTS();
    // A test may have ended the program itself (File Exit).
    if (!ended) gui::Post(&EndProgram);
  });
  const int status = application->OnRun();
  ended = true;
  application->OnExit();
  runningDialogs.Unregister();
  gui::detail::ProgramEnded(status);
  tests.join();
  wxEntryCleanup();
  std::error_code ignored;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) std::filesystem::remove_all(runtime, ignored);
  std::filesystem::remove_all(scratch, ignored);
  return result;
}
