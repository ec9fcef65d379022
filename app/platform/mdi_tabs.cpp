/*
 * Pairs each child of the client window with its notebook page number and sorts the pairs by that
 * number.
 */
#include "platform/mdi_tabs.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <algorithm>
#include <climits>
#include <utility>

std::vector<wxWindow*> ChildrenInTabOrder(wxWindow* client) {
  std::vector<std::pair<int, wxWindow*>> ordered;
  if (!client) return {};
  GtkWidget* widget = client->GetHandle();
  GtkNotebook* notebook = widget && GTK_IS_NOTEBOOK(widget) ? GTK_NOTEBOOK(widget) : nullptr;
  for (wxWindow* child : client->GetChildren()) {
    int page = -1;
    if (notebook && child->GetHandle()) page = gtk_notebook_page_num(notebook, child->GetHandle());
    // INT_MAX puts a child without a page behind the pages: pages 2, none, 0 come out as 0, 2,
    // none.
    ordered.emplace_back(page < 0 ? INT_MAX : page, child);
  }
  // Stable, so that several children at INT_MAX keep wx's order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<wxWindow*> children;
  for (const auto& entry : ordered) children.push_back(entry.second);
  return children;
}
