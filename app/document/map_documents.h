#pragma once
// The map documents in the program: the template of the edition, and the
// commands that need no map window or concern all of them.
//
// Every way a map file is opened (File Open, a recent file, the command
// line, files dropped on the main window, the local protocol) goes through
// OpenMapDocument, which shows only the documents' own messages ("Can't Open
// Map File.", "Cant read Map file.  Wrong version.") once the open has
// unwound. A map already open is only brought to the front.
//
// The document manager serves: File Open (57601; the program's path dialog,
// "Vistrels (*.vtl)"), the four recent files (one that fails to open leaves
// the list), Close (57602), Print Setup (57606: wx's page setup dialog over
// the print data that every printout shares). The map windows' own commands
// are disabled while no map window is active.
//
// Closing every map (Close All, the main window's close, exit) goes
// through CloseAllMaps: the save prompts first, then the template's walk
// (CMapDocTemplate::CloseAllDocuments), then whatever is left (the results
// windows of maps closed while the main window closes).
#include <wx/string.h>

#include "core/fenwold_app.h"

class CFenwoldDoc;

struct OpenOptions {
  // A copy fetched for a launch: it gets no path (its first Save asks where)
  // and stays out of the recent files.
  bool untitled = false;
};

// Opens `path` as a map document, or brings the document that has that
// file to the front; answers the document, or null when it did not open.
CFenwoldDoc* OpenMapDocument(const wxString& path, const OpenOptions& options = {});

// Asks every document's save prompt (a cancel ends here with false, unless
// `force`), then closes every document.
bool CloseAllMaps(bool force);

// What the application object does for the map documents at start-up.
MapDocumentHooks DefaultMapDocumentHooks();
