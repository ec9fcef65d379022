#pragma once
// What compare and update needs of a map window's view: its map, its
// document's title, its document's results window for a report, and its
// tree.
#include <wx/string.h>

#include <memory>
#include <vector>

#include "model/map_objects.h"

struct SITE;

class CCompareView {
 public:
  virtual ~CCompareView() = default;
  // The map of the view's document, or of its source document for a
  // results document; null when there is none.
  virtual SITE* Map() = 0;
  virtual wxString DocumentTitle() = 0;
  // The view's document shows `list` in its results window under `title`
  // and owns it from now on.
  virtual void ShowReport(std::unique_ptr<ObjectList> list, const wxString& title) = 0;
  // Brings the view's map tree up to date with its map.
  virtual void RefreshTree() = 0;
};

// One map window as the Compare and Update dialog offers it: the frame's
// window text and its active view.
struct CompareWindow {
  wxString frameText;
  CCompareView* view = nullptr;
  bool isResultsWindow = false;  // results windows are not offered
};
