#include "core/program_entry.h"

#include <wx/app.h>

#include "core/fenwold_app.h"

int RunProgram(int edition, int argc, char** argv) {
  wxApp::SetInstance(new CFenwoldApp(edition));
  return wxEntry(argc, argv);
}
