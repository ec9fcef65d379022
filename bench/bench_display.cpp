/*
 * Points the process at a private X server, starts the toolkit on it and runs a measurement inside
 * the real program. The environment must be set before the toolkit starts, as it is read then.
 * MeasureInProgram keeps its server alive until after the toolkit's clean-up.
 */
#include "bench_display.h"

#include <wx/init.h>

#include <cstdlib>

#include "core/fenwold_app.h"
#include "frame/main_frame.h"

namespace bench {

bool UseXServer(const PrivateXServer& x) {
  if (!XServerUp(x)) return false;
  ::setenv("DISPLAY", x.Display().c_str(), 1);
  ::setenv("GDK_BACKEND", "x11", 1);
  ::setenv("NO_AT_BRIDGE", "1", 1);
  return true;
}

bool StartToolkit(wxApp* app, char* argv0, const char* failure) {
  wxApp::SetInstance(app);
  // The toolkit keeps the argument vector.
  static int argc = 1;
  static char* argv[] = {argv0, nullptr};
  if (!wxEntryStart(argc, argv) || !app->CallOnInit()) {
    std::fprintf(stderr, "%s\n", failure);
    return false;
  }
  return true;
}

int MeasureInProgram(char* argv0, const std::function<void(Figures&)>& measure) {
  PrivateXServer x;
  if (!UseXServer(x)) return 1;
  auto* app = new CFenwoldApp(0);
  if (!StartToolkit(app, argv0, "the program did not start")) return 1;
  Figures figures;
  // Queued before OnRun, so it runs once the main loop does; the captured figures outlive that
  // loop.
  app->CallAfter([&] {
    measure(figures);
    if (CMainFrame* frame = TheMainFrame()) frame->Close(true);
    wxTheApp->ExitMainLoop();
  });
  app->OnRun();
  app->OnExit();
  wxEntryCleanup();
  PrintFigures(figures);
  return figures.count("seconds") ? 0 : 1;
}

}  // namespace bench
