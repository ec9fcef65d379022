#pragma once
// Which control a label's mnemonic (its "&" letter) reaches. The toolkit
// gives a label the window created after it; a label that stands before
// two alternative controls (one shown at a time), or before another
// label, is pointed at the control that is shown.
class wxButton;
class wxStaticText;
class wxWindow;

void SetMnemonicTarget(wxStaticText* label, wxWindow* control);

// The toolkit gives OK and Cancel buttons its own labels with mnemonics
// ("_OK", "_Cancel"), which would take the keys of the dialogs' own
// mnemonics: the button shows `text` as written, without any.
void SetPlainButtonLabel(wxButton* button, const char* text);
