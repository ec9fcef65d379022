#pragma once
// Map windows of the real program for in-process tests: a map document
// made as File New makes one (the new-map entry point hands it a map made
// by the engine's constructors), with its view and map window.
//
// Call these on the user-interface thread (OnUi).
#include <wx/string.h>

#include <memory>

class CFenwoldDoc;
struct SERVER;
struct SITE;

namespace gui {

// A new map window of `site` (and its server record), titled `title`, made
// through File New with new-map kind `kind` (1 from a URL, 0 from files);
// the document owns both from then on. Null when no window was made.
CFenwoldDoc* NewMapWindow(std::unique_ptr<SERVER> server, std::unique_ptr<SITE> site,
                          const wxString& title, int kind = 1);

// Opens the results window of `map` listing only its home page, as a
// search titled `title` that found it would.
void ShowHomePageResults(CFenwoldDoc* map, const wxString& title);

// Closes every map window without a question (their maps unmodified first).
void CloseEveryMapWindow();

}  // namespace gui
