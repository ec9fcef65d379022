#pragma once
// Puts the search, publish, compare and update, and statistics windows
// behind the program's commands: the map documents' Search (32821) and
// Publish (32814) entries, and the main window's Compare and Update
// (32839) and Statistics (32818), with their enabling. Called once the
// application's own commands are bound.
class wxEvtHandler;

void InstallMapCommandDialogs(wxEvtHandler& application);
