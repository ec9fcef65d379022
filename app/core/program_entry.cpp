#include "core/program_entry.h"

#include <wx/app.h>

#include "core/fenwold_app.h"
#include "platform/termination.h"

int RunProgram(int edition, int argc, char** argv) {
  wxApp::SetInstance(new CFenwoldApp(edition));
  const int status = wxEntry(argc, argv);
  // A start that handed its map to a running copy ends well; a signal
  // that ended the program gives 128 + its number.
  return CFenwoldApp::HandedOver() ? 0 : ExitStatusAfterSignals(status);
}
