#pragma once
// The keyboard focus of a top-level window when a part of it goes. GTK keeps
// the focus widget of a top-level window as a plain pointer; when the
// focused control of a map window (a page of the MDI notebook) is
// destroyed with it, that pointer is left to the freed widget, and the
// window's next focus change works on freed memory (criticals on the error
// stream when the window or the program closes).
class wxWindow;

// When the keyboard focus of `window`'s top-level window lies inside
// `window`, the top-level window is left with no focus widget, before
// `window` and its controls are destroyed.
void DropFocusWithin(wxWindow* window);
