#pragma once
// The keyboard focus of a top-level window when a part of it goes. GTK keeps
// the focus widget of a top-level window as a plain pointer; when the
// focused widget is destroyed as part of a page of the MDI notebook, GTK
// does not always clear that pointer (the page's controls are unparented
// below a container that is already on its way out), and every later focus
// change of the window then works on freed memory (criticals on the error
// stream, a stalled close).
class wxWindow;

// When the keyboard focus of `window`'s top-level window lies inside
// `window`, the top-level window is left with no focus widget, before
// `window` and its controls are destroyed.
void DropFocusWithin(wxWindow* window);
