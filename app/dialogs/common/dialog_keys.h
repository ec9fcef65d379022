#pragma once
// Enter presses the dialog's default button wherever the focus is, as the
// user expects of a dialog, but on a button (which Enter presses itself).
// The toolkit's drop-down lists would open their list on Enter instead.
class wxButton;
class wxDialog;
class wxWindow;

void EnterPressesDefaultButton(wxDialog& dialog);

// A button of a dialog showing `text` as written: its "&" letter is its
// only key (OK and Cancel get none, whatever the toolkit gives them).
wxButton* NewButton(wxWindow* parent, int id, const char* text);
