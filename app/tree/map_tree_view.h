#pragma once
// What the map tree window asks of the view it fills (the map view,
// CFenwoldView, implements it; tests use a stand-in that records the calls).
#include <wx/string.h>

struct MapObject;
struct LINK;

class CMapTreeView {
 public:
  virtual ~CMapTreeView() = default;

  // The user toggled an item, or the tree was refreshed with a caret item:
  // the view's current object becomes `object`, and the view tells its
  // linked document (hint 20).
  virtual void BroadcastSelection(MapObject* object, void* unused) = 0;
  // The link through which the last toggled item was reached, or null.
  virtual void SetCurrentLink(LINK* link) = 0;
  // The view's current object (an echoed page that is already current is
  // not revealed again).
  virtual MapObject* CurrentObject() const = 0;
  // Sends update hint `hint` (18 reveal an object, 19 show a link's
  // target) with `object` to the views of the view's linked document (its
  // source document, else its results document); nothing without one.
  virtual void UpdateLinkedDocument(int hint, MapObject* object) = 0;
  // The view's document's title.
  virtual void SetDocumentTitle(const wxString& title) = 0;
};
