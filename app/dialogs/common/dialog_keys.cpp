/*
 * Hooks Enter before the focused control gets it and turns it into a click on the default button;
 * keys with modifiers pass through.
 */
#include "dialogs/common/dialog_keys.h"

#include <wx/button.h>
#include <wx/dialog.h>

void EnterPressesDefaultButton(wxDialog& dialog) {
  dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers()) {
      event.Skip();
      return;
    }
    if (dynamic_cast<wxButton*>(wxWindow::FindFocus())) {
      event.Skip();
      return;
    }
    auto* button = dynamic_cast<wxButton*>(dialog.GetDefaultItem());
    // A disabled or hidden default button is not clicked; the key goes on to the focused control.
    if (!button || !button->IsEnabled() || !button->IsShown()) {
      event.Skip();
      return;
    }
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
  });
}
