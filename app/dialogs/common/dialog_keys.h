#pragma once
// Enter presses the dialog's default button wherever the focus is, as the
// user expects of a dialog, but on a button (which Enter presses itself).
// The toolkit's drop-down lists would open their list on Enter instead.
class wxDialog;
class wxWindow;

void EnterPressesDefaultButton(wxDialog& dialog);
