#pragma once
// The view's Verify Links command: the Verify Links dialog, then, when the
// user presses Verify, the Verifying Links dialog on the map with the
// choice made. The caller brings the map's tree up to date afterwards.
class wxWindow;
struct SITE;

// True when the verification ran.
bool RunVerifyLinks(SITE& map, wxWindow* parent);

// Makes the dialogs the map views' Verify Links entry point.
void RegisterVerifyLinksDialogs();
