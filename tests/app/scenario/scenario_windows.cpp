/*
 * Helpers for the scenario tests that find windows, pages and menu titles in the running program,
 * double-click tree items and sample window pixels. ShownTopLevel, PageWithChildren and
 * MenuTitleRect touch the program's objects directly, so the caller must already be on the
 * user-interface thread. The dialog watcher and the double click go there themselves through
 * gui::OnUi. Pixel lists from SteadyPixels are in the form ColourDistance compares.
 */
#include "scenario_windows.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "document_fixture.h"
#include "gui_app.h"
#include "model/map_objects.h"
#include "model/object_classes.h"
#include "model/site.h"
#include "tree/map_tree_ctrl.h"

namespace scenario {

wxWindow* ShownTopLevel(const wxString& caption) {
  for (wxWindow* window : wxTopLevelWindows)
    if (window->IsShown() && window->GetLabel() == caption) return window;
  return nullptr;
}

struct OnDialogEntry::Hook final : wxModalDialogHook {
  // Returning wxID_NONE lets the dialog run as usual; with any other value ShowModal would return
  // that value at once without showing it.
  int Enter(wxDialog* dialog) override {
    if (dialog->GetTitle() == caption) entered(dialog);
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
  wxString caption;
  std::function<void(wxDialog*)> entered;
};

OnDialogEntry::OnDialogEntry(const wxString& caption, std::function<void(wxDialog*)> entered)
    : hook_(std::make_unique<Hook>()) {
  hook_->caption = caption;
  hook_->entered = std::move(entered);
  // The caption and callback are set before registering, since the hook may be called for any
  // dialog from then on.
  gui::OnUi([this] {
    hook_->Register();
    return 0;
  });
}

// Unregistering comes before hook_ is destroyed, so wx never calls a hook that is gone.
OnDialogEntry::~OnDialogEntry() {
  gui::OnUi([this] {
    hook_->Unregister();
    return 0;
  });
}


PAGE* PageWithChildren(SITE& map) {
  PAGE* best = nullptr;
  // Starting at 1 with a strict comparison demands at least two links, and the earliest page wins
  // a tie: counts 1, 3, 3 give the second page.
  int bestCount = 1;
  for (PAGE* page : map.Pages) {
    if (page == map.HomePage || page->Level != 2 || !page->bVisible) continue;
    int count = 0;
    for (LINK* link : map.Links)
      if (link->ParentPage == page && link->ObjectType == 0x4003 && link->Referenced) ++count;
    if (count > bestCount) {
      best = page;
      bestCount = count;
    }
  }
  return best ? best : map.HomePage;
}

void DoubleClickItemOf(CMapTreeCtrl* tree, MapObject* object) {
  doctest::ClickItemOf(tree, object);
  // The double click is one of its own, not the end of that click.
  const int ms = gui::OnUi([] { return wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC); });
  // Waits out the system's double-click time plus 100 ms, with 400 ms standing in when the metric
  // is unknown (not positive), so 500 ms in that case.
  const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds((ms > 0 ? ms : 400) + 100);
  WaitFor([&] { return std::chrono::steady_clock::now() >= due; });
  const wxPoint point = gui::OnUi([&] {
    wxPoint at;
    for (int i = 0; i < tree->RowCount(); ++i) {
      const NodeItem item = tree->ItemAtRow(i);
      const CNodeItemRecord* record = tree->GetItemData(item);
      if (!record || record->EntryObject != object) continue;
      // Scrolling comes before measuring, because it moves the label that is about to be clicked.
      tree->EnsureVisible(item);
      tree->Update();
      const wxRect label = tree->LabelRect(item);
      at = tree->ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
      break;
    }
    return at;
  });
  gui::MovePointerTo(point);
  for (int press = 0; press < 2; ++press) {
    gui::X().LeftButton(true);
    gui::X().LeftButton(false);
  }
}

std::vector<uint32_t> SteadyPixels(unsigned long window, const wxRect& area) {
  const auto look = [&] {
    std::vector<uint32_t> pixels;
    const WindowPicture picture = gui::X().Picture(window);
    // GetRight and GetBottom are inclusive: x 10 with width 5 ends at 14, so the picture must be
    // at least 15 wide.
    if (area.x < 0 || area.y < 0 || area.GetRight() >= picture.width || area.GetBottom() >= picture.height)
      return pixels;
    for (int y = area.y; y <= area.GetBottom(); ++y)
      for (int x = area.x; x <= area.GetRight(); ++x) pixels.push_back(picture.At(x, y));
    return pixels;
  };
  std::vector<uint32_t> last = look();
  std::vector<uint32_t> now;
  WaitFor([&] {
    now = look();
    // An empty look never counts as steady, or two failed reads would match each other.
    const bool steady = !now.empty() && now == last;
    last = now;
    return steady;
  });
  return now;
}

long long ColourDistance(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  // Two empty lists also count as furthest apart, so unread windows never pass for equal ones.
  if (a.size() != b.size() || a.empty()) return std::numeric_limits<long long>::max();
  long long distance = 0;
  // The top byte is ignored: 0x102030 against 0x112233 gives 1 + 2 + 3 = 6.
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift : {0, 8, 16})
      distance += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
  return distance;
}

wxRect MenuTitleRect(wxWindow* frame, size_t index) {
  auto* top = dynamic_cast<wxFrame*>(frame);
  wxMenuBar* bar = top ? top->GetMenuBar() : nullptr;
  if (!bar || !bar->GetHandle()) return wxRect();
  GtkWidget* shell = bar->GetHandle();
  // wx puts the bar's GtkMenuBar inside a box of its own.
  if (!GTK_IS_MENU_BAR(shell) && GTK_IS_CONTAINER(shell)) {
    GList* inner = gtk_container_get_children(GTK_CONTAINER(shell));
    for (GList* child = inner; child; child = child->next)
      if (GTK_IS_MENU_BAR(child->data)) shell = GTK_WIDGET(child->data);
    g_list_free(inner);
  }
  wxRect rect;
  GList* items = gtk_container_get_children(GTK_CONTAINER(shell));
  // An index past the last title yields null here, and the returned rectangle stays empty.
  if (GList* item = g_list_nth(items, static_cast<guint>(index))) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0, y = 0;
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window) gdk_window_get_origin(window, &x, &y);
    // The allocation is relative to the GdkWindow, so its screen origin is added: origin (100, 50)
    // and allocation (8, 0) give (108, 50).
    rect = wxRect(x + allocation.x, y + allocation.y, allocation.width, allocation.height);
  }
  g_list_free(items);
  return rect;
}

ProgramRun::Folders ProcessFolders(const std::string& workingFolder) {
  const auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  ProgramRun::Folders folders;
  folders.config = env("XDG_CONFIG_HOME");
  folders.cache = env("XDG_CACHE_HOME");
  folders.runtime = env("XDG_RUNTIME_DIR");
  // The home folder is taken as the parent of the configuration folder, not from HOME:
  // /tmp/run/config gives /tmp/run.
  folders.home = std::filesystem::path(folders.config).parent_path().string();
  folders.workingFolder = workingFolder;
  return folders;
}

}  // namespace scenario
