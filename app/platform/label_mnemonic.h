#pragma once
// A label's mnemonic (its "&" letter) gives the keyboard focus to the
// control it names, as in a dialog template where a label stands before
// its edit or list: GTK moves the focus only to a label's own mnemonic
// widget, which wx does not set.
class wxWindow;
class wxString;

// Alt and the letter of `label` (a static text, or a group box's caption)
// then focus `control` (its first part that takes the focus: the entry of
// an edit, the view of a list).
void LinkLabelMnemonic(wxWindow* label, wxWindow* control);

