#pragma once
// Buttons of the dialogs with the texts their templates give. GTK shows a
// button of a stock id (OK, Cancel, Help) whose text is the stock one with
// its own mnemonic ("_OK", "_Cancel"), which would take the key of another
// control of the dialog ("&Options", "&CGI Bin Directory"): such a button
// is given its text again as written, its "&" letter (if any) its only key.
#include <wx/button.h>

wxButton* NewDialogButton(wxWindow* parent, int id, const wxString& text);
