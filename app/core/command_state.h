#pragma once
// Whether a command of the program may run now.
//
// Every command of the menus, the toolbar and the accelerator tables is
// present from the start. Those whose windows and dialogs the program does
// not have yet are unserved: their items show disabled, their keys and
// buttons do nothing. Help has no viewer here, and Cascade, Tile and
// Arrange Icons have no meaning for tabbed map windows: they stay
// unserved.
//
// Before a command runs, its update handlers are asked (as for its menu
// item): a command that they disable is not run, whichever way it came
// (menu, key, button, popup).
class wxWindow;

// True for a command that the program shows but does not serve.
bool IsUnservedCommand(int command);

// The enabled state that the update handlers reached from `window` give
// `command` (sent as for a menu item of `window`); true when none decides.
bool IsCommandEnabled(wxWindow* window, int command);
