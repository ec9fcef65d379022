#pragma once
// The modeless object property sheet as the application drives it: made on
// first use (by the maker its window class registers), then kept; handed
// the selected object; asked, before a map is saved or closed, whether
// pending changes are to be applied.
#include <functional>
#include <memory>

class MapObject;
struct SITE;
class wxTopLevelWindow;
class wxWindow;

class CObjectSheet {
 public:
  virtual ~CObjectSheet() = default;
  // The sheet's window; null once it is gone (a child of the main window,
  // it goes with it).
  virtual wxTopLevelWindow* Window() = 0;
  virtual void SetObject(MapObject* object) = 0;
  // A message-box answer: 6 apply (Yes), 7 drop them (No), 2 cancel.
  virtual int AskToApplyPending() = 0;
  // A map document is being emptied: the sheet lets go of an object of
  // `map` (null for a results window, which holds no map of its own) and
  // of the map window `frame` when it would return to it.
  virtual void ForgetMapWindow(const SITE* map, wxWindow* frame) {
    (void)map;
    (void)frame;
  }
};

// Makes the sheet for `object` with `parent` as its parent window.
using ObjectSheetMaker =
    std::function<std::unique_ptr<CObjectSheet>(wxWindow* parent, MapObject* object)>;
