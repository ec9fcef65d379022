#pragma once
// The dialogs that the map documents and views run for their commands, as
// entry points that the dialogs' own code registers. A command whose entry
// is not registered stays disabled (its handler is there and does nothing).
//
//   newMap           New Map / Map from File (File New with kind 1, -1 or 0):
//                    runs the New Map dialog (kind 1) or the Create Map
//                    dialog (kind 0) for `document`, which on success gives
//                    the document its map (CFenwoldDoc::AdoptMap, title
//                    included) and answers 1; any other answer leaves no
//                    window.
//   explore          Explore (32817): the Explore dialog and, on OK, the
//                    Exploring dialog from the home page; true when it ran,
//                    then the document's first view refreshes its tree.
//   exploreFromHere  Explore from Here (32879), from `start` (a page); true
//                    when it ran, then the view refreshes its tree.
//   verifyLinks      Verify Links (32819): the Verify Links dialog and, on
//                    OK, the Verifying Links dialog; true when it ran, then
//                    the view refreshes its tree (from a results window,
//                    the source document's views get hint 4).
//   labels           Labels (32832), modal, with the view.
//   displayOptions   Display Options (32834), modal, with the view.
//   searchDialog     the Search dialog of Search (32821): true on OK, with
//                    the dialog's result list in `results` (an empty or
//                    null list: nothing found); false when cancelled.
//   publish          Publish (32814), modal.
//
// Each gets the context of its command: the document it came to (for a
// results window, the results document), the view (none for the
// document's own commands), the map it acts on (a results window's
// source map) and the main window as the dialogs' parent.
#include <functional>
#include <memory>

#include "model/map_objects.h"

class CFenwoldDoc;
class CFenwoldView;
class wxWindow;
struct SITE;

struct MapCommandContext {
  CFenwoldDoc* document = nullptr;
  CFenwoldView* view = nullptr;
  SITE* map = nullptr;
  wxWindow* mainWindow = nullptr;
};

struct MapDialogEntries {
  std::function<int(CFenwoldDoc& document, int kind, wxWindow* mainWindow)> newMap;
  std::function<bool(const MapCommandContext&)> explore;
  std::function<bool(const MapCommandContext&, PAGE* start)> exploreFromHere;
  std::function<bool(const MapCommandContext&)> verifyLinks;
  std::function<void(const MapCommandContext&)> labels;
  std::function<void(const MapCommandContext&)> displayOptions;
  std::function<bool(const MapCommandContext&, std::unique_ptr<ObjectList>& results)> searchDialog;
  std::function<void(const MapCommandContext&)> publish;
};

// The registered entries (each empty until its dialog registers it).
MapDialogEntries& MapDialogs();
