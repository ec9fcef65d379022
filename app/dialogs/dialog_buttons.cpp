#include "dialogs/dialog_buttons.h"

#include <wx/stockitem.h>

wxButton* NewDialogButton(wxWindow* parent, int id, const wxString& text) {
  auto* button = new wxButton(parent, id, text);
  // Markup replaces the text that GTK put on the button; "&" still marks
  // the mnemonic.
  if (wxIsStockID(id) && wxIsStockLabel(id, text)) button->SetLabelMarkup(text);
  return button;
}
