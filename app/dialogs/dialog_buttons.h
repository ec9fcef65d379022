#pragma once
// Buttons of the dialogs with the texts their templates give. GTK shows a
// button of a stock id (OK, Cancel, Help) with its own text, whose
// mnemonic ("_OK", "_Cancel") would take the key of another control of the
// dialog ("&Options", "&CGI Bin Directory"): the button is given its text
// again, mnemonic and all, as the template has it.
#include <wx/button.h>

wxButton* NewDialogButton(wxWindow* parent, int id, const wxString& text);
