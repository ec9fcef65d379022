/*
 * Polls a dialog until GTK's own geometry agrees with what wx reports. The outer window's size is
 * compared first, then a recursive walk checks the shown controls, and one mismatch means another
 * poll.
 */
#include "dialog_layout.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include "gui_app.h"
#include "wait_for.h"

namespace gui {

namespace {

// Whether `window` and every shown window in it sit where wx placed them.
bool PlacedAsWxSays(wxWindow* window) {
  // A hidden window counts as placed, and its children are not visited, since GTK gives hidden
  // widgets no current allocation.
  if (!window->IsShown()) return true;
  if (GtkWidget* widget = window->GetHandle(); widget && !window->IsTopLevel()) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    const wxRect rect = window->GetRect();
    if (allocation.width != rect.width || allocation.height != rect.height) return false;
    if (window->GetParent() && window->GetParent()->IsTopLevel()) {
      // Children of a dialog sit in its client area.
      int x = 0, y = 0;
      gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), 0, 0, &x, &y);
      if (x != rect.x || y != rect.y) return false;
    }
  }
  for (wxWindow* child : window->GetChildren())
    if (!PlacedAsWxSays(child)) return false;
  return true;
}

}  // namespace

void WaitForLayout(wxWindow* dialog) {
  // Every poll is an OnUi call of its own, so the event loop is free between polls to do the
  // layout being waited for.
  EXPECT_TRUE(WaitFor([dialog] {
    return OnUi([dialog] {
      int width = 0, height = 0;
      gdk_window_get_geometry(gtk_widget_get_window(dialog->GetHandle()), nullptr, nullptr, &width,
                              &height);
      return width == dialog->GetSize().x && height == dialog->GetSize().y &&
             PlacedAsWxSays(dialog);
    });
  })) << "the dialog was not laid out";
}

}  // namespace gui
