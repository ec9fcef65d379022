#include "platform/label_mnemonic.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace {

// The first widget at or below `widget` that can take the focus, or null.
GtkWidget* FocusableWithin(GtkWidget* widget) {
  if (!widget) return nullptr;
  if (gtk_widget_get_can_focus(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* child = children; child && !found; child = child->next)
    found = FocusableWithin(GTK_WIDGET(child->data));
  g_list_free(children);
  return found;
}

}  // namespace

void LinkLabelMnemonic(wxWindow* label, wxWindow* control) {
  if (!label || !control) return;
  GtkWidget* labelWidget = GTK_WIDGET(label->GetHandle());
  if (labelWidget && GTK_IS_FRAME(labelWidget))
    labelWidget = gtk_frame_get_label_widget(GTK_FRAME(labelWidget));
  if (!labelWidget || !GTK_IS_LABEL(labelWidget)) return;
  if (GtkWidget* target = FocusableWithin(GTK_WIDGET(control->GetHandle())))
    gtk_label_set_mnemonic_widget(GTK_LABEL(labelWidget), target);
}

