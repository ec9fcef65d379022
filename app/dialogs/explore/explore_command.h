#pragma once
// The Explore commands: Explore (from the home page) and Explore from Here
// (from the selected page) run the Explore dialog and, on OK, the
// Exploring... dialog with the limits chosen; the command that called
// then refreshes its view's tree from the model.
class wxWindow;
struct PAGE;
struct SITE;

// Asks for the limits and explores `map` from `startPage` (the home page
// when null). True when an exploration ran (the map may have grown).
bool RunExploreCommand(wxWindow* parent, SITE& map, PAGE* startPage);
