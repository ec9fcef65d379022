/*
 * Points the label's mnemonic at the control; a null argument or a non-GtkLabel widget changes
 * nothing.
 */
#include "platform/mnemonic_target.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>

void SetMnemonicTarget(wxStaticText* label, wxWindow* control) {
  if (!label || !control) return;
  GtkWidget* widget = label->GetHandle();
  if (widget && GTK_IS_LABEL(widget)) gtk_label_set_mnemonic_widget(GTK_LABEL(widget), control->GetHandle());
}

