#pragma once
// Puts the Explore, Explore from Here, Labels and Display Options dialogs
// behind the map windows' commands (document/map_dialogs.h), and the
// object property sheet behind Properties and the save prompt
// (CFenwoldApp::ShowPropertySheet, RefreshPropertySheet), over the real map
// documents and views.
class CFenwoldApp;

void InstallMapWindowDialogs(CFenwoldApp& app);
