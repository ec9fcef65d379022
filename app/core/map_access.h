#pragma once
// What the application's commands need of the map windows: the map
// documents and their views implement these, next to their wx classes.
//
//   active map document  the document of the main frame's active child frame
//   GetSelectedMapObject the current object of that document's first view
//   ActiveMapSite        the map the commands act on (a results window's
//                        source map)
class MapObject;
class wxDocument;
struct SITE;

class CMapDocumentAccess {
 public:
  virtual ~CMapDocumentAccess() = default;
  // The document's own map, or its source document's for a results window;
  // null when it has none.
  virtual SITE* CommandSite() = 0;
};

class CMapViewAccess {
 public:
  virtual ~CMapViewAccess() = default;
  // The object last selected in the view, or null.
  virtual MapObject* CurrentObject() = 0;
};

// The document of the main frame's active child frame, or null.
wxDocument* ActiveMapDocument();
// The map of the active map document (see above), or null.
SITE* ActiveMapSite();
// The current object of the first view of the active map document, or null
// when there is no active child, document or view.
MapObject* GetSelectedMapObject();
