#pragma once
// What the scenario's stages share to look at a map window and to work
// the controls of its dialogs as the user does. Called on the test thread
// unless a function says otherwise.
#include <string>

#include "model/site.h"
#include "scenario_site.h"
#include "tree/node_ctrl.h"

class CMapTreeCtrl;
class CODCheckBoxListBox;
class wxWindow;

namespace scenario {

// Every item of the tree shows the picture of its object's display type
// (normal, first reached through a frame, refused by robots.txt) and the
// colour of its state: green for a link item, red when not found, blue on
// the second site, else black.
void ExpectPicturesByType(const WebSite& site, CMapTreeCtrl* tree);

// The object of `map` whose URL has the canonical text `url`, or null (UI
// thread).
MapObject* FindObjectOf(const SITE& map, const std::string& url);
// The object of the nearest item above `item` that is less deep, or null
// (UI thread).
MapObject* ParentObjectOf(CMapTreeCtrl* tree, NodeItem item);

std::string TextOf(const char* text);
// The text of the selected entry of a list or choice control (UI thread).
std::string SelectedText(wxWindow* control);

// Picks the entry `text` of the choice control `id` of `dialog`, as a pick
// in its drop-down list does.
void ChooseIn(wxWindow* dialog, int id, const std::string& text);
// Clicks the check box `id` of `dialog` when it is not `on` already.
void SetCheckBox(wxWindow* dialog, int id, bool on);

}  // namespace scenario
