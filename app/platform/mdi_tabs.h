#pragma once
// The map windows of the main frame in the order the user sees them. On
// GTK the MDI client area is a notebook with one tab per child frame; the
// order of the tabs is the notebook's, which wx does not tell.
#include <vector>

class wxWindow;

// The children of `client` (the MDI client window) in tab order; children
// that are no notebook page come last, in wx's order.
std::vector<wxWindow*> ChildrenInTabOrder(wxWindow* client);
