/*
 * Takes a menu item's accelerators out of their GTK groups, then blanks the key in its label.
 */
#include "platform/menu_keys.h"

#include <gtk/gtk.h>
#include <wx/menuitem.h>

void DropToolkitKeys(wxMenuItem* item) {
  GtkWidget* widget = item ? item->GetMenuItem() : nullptr;
  if (!widget) return;
  GList* closures = gtk_widget_list_accel_closures(widget);
  for (GList* node = closures; node; node = node->next) {
    auto* closure = static_cast<GClosure*>(node->data);
    if (GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure))
      gtk_accel_group_disconnect(group, closure);
  }
  // Only the list cells belong to the caller, not the closures.
  g_list_free(closures);
  // Its label shows no key.
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
  if (label && GTK_IS_ACCEL_LABEL(label)) {
    // An accelerator label can show a closure's key or one set directly, so both are cleared.
    gtk_accel_label_set_accel_closure(GTK_ACCEL_LABEL(label), nullptr);
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), 0, GdkModifierType(0));
  }
}
