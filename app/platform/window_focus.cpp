/*
 * Clears the top-level window's focus widget if it is the given window's widget or a descendant of
 * it.
 */
#include "platform/window_focus.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

void DropFocusWithin(wxWindow* window) {
  if (!window) return;
  GtkWidget* inner = window->GetHandle();
  wxWindow* top = wxGetTopLevelParent(window);
  // A window that is its own top level is left alone.
  GtkWidget* outer = top && top != window ? top->GetHandle() : nullptr;
  if (!inner || !outer || !GTK_IS_WINDOW(outer)) return;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(outer));
  if (focus && (focus == inner || gtk_widget_is_ancestor(focus, inner)))
    gtk_window_set_focus(GTK_WINDOW(outer), nullptr);
}
