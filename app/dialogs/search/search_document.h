#pragma once
// What the search dialogs need of the map document they search: the map,
// and the results it already shows.
#include "model/map_objects.h"

struct SITE;

class CSearchDocument {
 public:
  virtual ~CSearchDocument() = default;
  // The map that scopes 1 and 2 search: the document's own, or its source
  // document's for a results document; null when there is none.
  virtual SITE* SearchedMap() = 0;
  // Whether the document is a results document or has one: "Search
  // Results" is offered then.
  virtual bool HasSearchResults() = 0;
  // The list that the results document's first view shows now, or null.
  virtual const ObjectList* ShownResults() = 0;
};
