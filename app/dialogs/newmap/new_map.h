#pragma once
// The map document's new map: the Create Map dialog for a map of local files
// (kind 0), the New Map dialog for a map of a web site (kind 1, and -1, a
// plain File New), modal on `parent`. 1 when the document got a map (with
// its server record and title), else 0.
class CNewMapDocument;
class wxWindow;

int RunNewMapDialog(int kind, CNewMapDocument& document, wxWindow* parent);

// Makes the dialogs the map documents' new-map entry point (New Map, Map
// from File, File New).
void RegisterNewMapDialogs();
