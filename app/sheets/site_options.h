#pragma once
// The common base of the statistics sheet's pages: each shows facts of one
// map and is filled from it (or emptied without one).
#include <wx/panel.h>

struct SITE;

class CSiteOptions : public wxPanel {
 public:
  explicit CSiteOptions(wxWindow* parent) : wxPanel(parent, wxID_ANY) {}
  // Takes the page's facts from `site` (or their empty values without a
  // map) and shows them when the page's controls exist.
  virtual void UpdateFromDocument(const SITE* site) = 0;
};
