#include "core/program_entry.h"

#include <wx/app.h>

#include "core/fenwold_app.h"
#include "platform/termination.h"

int RunProgram(int edition, int argc, char** argv) {
  wxApp::SetInstance(new CFenwoldApp(edition));
  // A signal that ended the program gives 128 + its number.
  return ExitStatusAfterSignals(wxEntry(argc, argv));
}
