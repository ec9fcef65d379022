#pragma once
// Which control a label's mnemonic (its "&" letter) reaches. The toolkit
// gives a label the window created after it; a label that stands before
// two alternative controls (one shown at a time), or before another
// label, is pointed at the control that is shown.
class wxStaticText;
class wxWindow;

void SetMnemonicTarget(wxStaticText* label, wxWindow* control);

