#pragma once
// The main frame's Compare and Update command: the Compare and Update
// dialog over the map windows, then, on OK, the progress dialog with the
// chosen source and target and the three choices.
#include <vector>

#include "dialogs/compare/compare_view.h"

class wxWindow;

// Answers true when the compare ran.
bool RunCompareAndUpdate(wxWindow* parent, const std::vector<CompareWindow>& windows);
