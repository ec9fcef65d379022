#include "platform/mnemonic_target.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/stattext.h>

void SetMnemonicTarget(wxStaticText* label, wxWindow* control) {
  if (!label || !control) return;
  GtkWidget* widget = label->GetHandle();
  if (widget && GTK_IS_LABEL(widget)) gtk_label_set_mnemonic_widget(GTK_LABEL(widget), control->GetHandle());
}

void SetPlainButtonLabel(wxButton* button, const char* text) {
  if (!button) return;
  GtkWidget* widget = button->GetHandle();
  if (!widget || !GTK_IS_BUTTON(widget)) return;
  gtk_button_set_use_underline(GTK_BUTTON(widget), FALSE);
  gtk_button_set_label(GTK_BUTTON(widget), text);
}
