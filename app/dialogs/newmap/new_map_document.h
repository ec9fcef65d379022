#pragma once
// What the new-map dialogs need of the map document that receives a new
// map: it takes the map with its server record (the document owns both from
// then on, and the server record is the root of its tree), and its title.
#include <wx/string.h>

#include <memory>

struct SERVER;
struct SITE;

class CNewMapDocument {
 public:
  virtual ~CNewMapDocument() = default;
  virtual void AdoptNewMap(std::unique_ptr<SITE> map, std::unique_ptr<SERVER> server) = 0;
  virtual void SetNewMapTitle(const wxString& title) = 0;
};
