/*
 * Makes, fills and closes map windows through the application's own document manager, with the
 * new-map dialog step replaced for the length of one call.
 */
#include "map_windows.h"

#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document/map_dialogs.h"
#include "document/map_documents.h"
#include "model/site.h"

namespace gui {

CFenwoldDoc* NewMapWindow(std::unique_ptr<SERVER> server, std::unique_ptr<SITE> site,
                          const wxString& title, int kind) {
  CFenwoldApp* app = TheApp();
  if (!app || !app->DocManager()) return nullptr;
  auto& entry = MapDialogs().newMap;
  auto previous = entry;
  // Holds references to this call's parameters, so it must be out of the entry point again before
  // the function returns.
  entry = [&](CFenwoldDoc& document, int, wxWindow*) {
    document.AdoptMap(std::move(server), std::move(site));
    document.SetMapTitle(title);
    return 1;
  };
  app->newMapKind = kind;
  wxDocument* made = app->DocManager()->CreateNewDocument();
  entry = previous;
  // No document, or one of another class, gives null here.
  return dynamic_cast<CFenwoldDoc*>(made);
}

void CloseEveryMapWindow() {
  CFenwoldApp* app = TheApp();
  if (!app || !app->DocManager()) return;
  for (wxDocument* document : app->DocManager()->GetDocumentsVector()) document->Modify(false);
  CloseAllMaps(true);
}

void ShowHomePageResults(CFenwoldDoc* map, const wxString& title) {
  auto list = std::make_unique<ObjectList>();
  lst_Append(list.get(), static_cast<MapObject*>(map->Map()->HomePage));
  map->ShowSearchResults(std::move(list), title);
}

}  // namespace gui
