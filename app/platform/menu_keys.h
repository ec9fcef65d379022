#pragma once
// GTK gives menu items of wx's stock ids (Exit, Close, Save As, ...) the
// toolkit's own keys (Ctrl+Q, Ctrl+W, Shift+Ctrl+S) when their label names
// none. The program's keys are its accelerator tables alone, so those are
// taken off again.
class wxMenuItem;

// Takes every key the toolkit gave `item` off it.
void DropToolkitKeys(wxMenuItem* item);
