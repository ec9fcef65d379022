#pragma once
// The message boxes of the dialogs: captioned with the program's title, as
// every message of the program is, and owned by the dialog that asks.
#include <wx/string.h>

class wxWindow;

// The title of the running program (its edition's).
wxString ProgramTitle();
// wxMessageBox with the program's title: answers wxOK, wxYES, wxNO, ...
int ShowMessage(wxWindow* parent, const wxString& text, long style);
// A string of the string table, with "%1" replaced by `argument` when given.
wxString StringText(int id);
wxString StringText(int id, const wxString& argument);
