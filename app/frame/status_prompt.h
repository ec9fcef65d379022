#pragma once
// The status prompt: the text of the main frame's status bar pane 0, set by
// the engine (fetch status lines, the page being read) and by the new-map
// and exploring dialogs. With no main frame, prompts are ignored.
#include <wx/string.h>

#include <string>

class wxStatusBar;

// Shows `text` (UTF-8) in pane 0 at once; an empty text clears the pane.
// From another thread the text is copied and posted to the user-interface
// thread, which shows it at its next event.
void SetStatusPrompt(const std::string& text);

// On the user-interface thread: sets the text of pane 0 and redraws the
// status bar at once.
void SetStatusPaneText(const wxString& text);

// The main frame's status bar, or null.
wxStatusBar* MainStatusBar();
