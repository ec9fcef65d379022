#pragma once
// Where the dialogs and the property sheet that keep their places (a left,
// top pair of the settings) open again: a stored place of -1, -1 (or one
// that is missing) leaves the window where it was put; any other place is
// kept within the visible area of the displays, so that a window closed on
// a display that is gone comes back whole on one that is there.
#include <wx/gdicmn.h>

class wxTopLevelWindow;

// The place of a window of `size` whose top-left corner was stored at
// `stored`, moved as little as needed to lie within the display nearest to
// it (its work area).
wxPoint KeepOnDisplay(const wxPoint& stored, const wxSize& size);

// Moves `window` (keeping its size) to the place stored in pair option
// `option`; nothing for -1, -1. True when it moved.
bool RestoreWindowPlace(wxTopLevelWindow* window, int option);
// Keeps the window's top-left corner (screen) in pair option `option`.
void SaveWindowPlace(wxTopLevelWindow* window, int option);

// And where their keyboard focus goes when a button is disabled under it.
class wxWindow;
// Disables `control`; when it had the keyboard focus, the focus goes to
// `next` (a dialog whose focused button goes grey keeps its keys: Enter,
// Escape, Tab).
void DisableKeepingFocus(wxWindow* control, wxWindow* next);
