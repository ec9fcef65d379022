/*
 * Drives dialogs from the test's thread and reads back what they did. Controls are read and
 * changed on the user-interface thread through OnUi, while pointer and key input arrives later as
 * events, so the helpers that send it wait for its effect before they answer. The recorded hints
 * and the beep count are shared between the two threads, the first under a mutex and the second as
 * an atomic.
 */
#include "dialog_fixture.h"

#include <wx/button.h>
#include <gtk/gtk.h>
#include <wx/checkbox.h>

#include <functional>

#include "dialogs/dialog_beep.h"
#include "model/site.h"

namespace dlgtest {

// Asks the X server instead of wx, which can call a window shown before the server has mapped it.
// A window without an X id answers false at once.
bool WaitUntilMapped(wxWindow* window) {
  const unsigned long id = XWindowOf(window);
  return id != 0 && WaitFor([id] {
           for (const XWindowInfo& shown : X().WindowsOf(::getpid()))
             if (shown.id == id) return true;
           return false;
         });
}

// IsEnabled also takes the parents into account, so a control in a disabled panel answers false.
bool IsEnabled(wxWindow* control) {
  return OnUi([control] { return control->IsThisEnabled() && control->IsEnabled(); });
}

bool FocusOn(wxWindow* control) {
  // Without a window manager the keyboard goes where the pointer is.
  MovePointerTo(CentreOf(control));
  OnUi([control] {
    control->SetFocus();
    return 0;
  });
  return UiWaitFor([control] { return wxWindow::FindFocus() == control; });
}

void ClickOn(wxWindow* control) {
  Click(control);
  // The click's event is handled before the next one the test posts.
  UiWaitFor([] { return true; });
}

// Matches the text with its case and reads the selection again before each key. From item 1 to
// item 3 it presses Down twice and returns on the third pass. With nothing selected it starts with
// Down. A key that changes nothing costs five seconds and one of the 40 steps.
bool ChooseWithKeys(wxChoice* list, const wxString& text) {
  const int target = OnUi([&] { return list->FindString(text, true); });
  if (target == wxNOT_FOUND) return false;
  if (!FocusOn(list)) return false;
  for (int step = 0; step < 40; ++step) {
    const int current = OnUi([&] { return list->GetSelection(); });
    if (current == target) return true;
    PressKey(current == wxNOT_FOUND || current < target ? WXK_DOWN : WXK_UP);
    UiWaitFor([&] { return list->GetSelection() != current; }, std::chrono::seconds(5));
  }
  return OnUi([&] { return list->GetSelection(); }) == target;
}

namespace {

// The control of `top` whose widget holds GTK's focus widget: a drop-down
// list or a check list takes the focus in a part of its own, which
// wxWindow::FindFocus does not know.
wxWindow* ControlHolding(wxWindow* top, GtkWidget* focus) {
  // Goes outwards from the focus widget and searches the whole window at each level, so the
  // innermost control wins. The top window itself is never a match, as only children are compared.
  for (GtkWidget* widget = focus; widget; widget = gtk_widget_get_parent(widget)) {
    wxWindow* found = nullptr;
    std::function<void(wxWindow*)> search = [&](wxWindow* window) {
      for (wxWindow* child : window->GetChildren()) {
        if (found) return;
        if (GTK_WIDGET(child->GetHandle()) == widget) found = child;
        else search(child);
      }
    };
    search(top);
    if (found) return found;
  }
  return nullptr;
}

}  // namespace

int FocusedIdIn(wxWindow* window) {
  return OnUi([window] {
    wxWindow* top = wxGetTopLevelParent(window);
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    wxWindow* control = focus ? ControlHolding(top, focus) : nullptr;
    return control ? control->GetId() : int(wxID_NONE);
  });
}

int FocusAfterKey(wxWindow* window, int key, int modifiers) {
  wxWindow* top = OnUi([window] { return wxGetTopLevelParent(window); });
  MovePointerTo(CentreOf(top));
  // Read before the key is sent, to have something to compare with. A move between two controls
  // with the same id looks like no move.
  const int before = FocusedIdIn(top);
  PressKey(key, modifiers);
  // The key comes through the X server: the focus moves when it has been
  // handled (a key that moves nothing leaves it after the wait).
  WaitFor([&] { return FocusedIdIn(top) != before; }, std::chrono::seconds(3));
  return FocusedIdIn(top);
}

std::vector<wxString> ItemsOf(wxChoice* list) {
  return OnUi([list] {
    std::vector<wxString> items;
    for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i));
    return items;
  });
}

// The lock ends before the tree is refreshed: the mutex is not recursive, so a refresh that
// reported another hint would deadlock. A tree refresh made here is recorded as "views" only, not
// as "refresh".
void StandInHost::UpdateViews(int hint, MapObject*) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    sent_.push_back({"views", hint});
  }
  if (!tree_) return;
  if (hint == maphint::kLabelsChanged) tree_->RefreshAllText();
  if (hint == maphint::kRefreshTree) tree_->RefreshTree();
}

void StandInHost::UpdateLinkedViews(int hint, MapObject*) {
  std::lock_guard<std::mutex> guard(mutex_);
  sent_.push_back({"linked", hint});
}

void StandInHost::RefreshTree() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    sent_.push_back({"refresh", 0});
  }
  if (tree_) tree_->RefreshTree();
}

// Returns a copy, so the caller can go through it while more hints are recorded.
std::vector<StandInHost::Sent> StandInHost::Hints() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return sent_;
}

void StandInHost::Forget() {
  std::lock_guard<std::mutex> guard(mutex_);
  sent_.clear();
}

// GoogleTest calls this to print a hint in a failure message, such as "views 4".
void PrintTo(const StandInHost::Sent& sent, std::ostream* out) {
  *out << sent.to << " " << sent.hint;
}

// The observer holds its own reference to the counter, so the counter lives as long as either of
// them.
DialogBeeps::DialogBeeps() : count_(std::make_shared<std::atomic<int>>(0)) {
  std::shared_ptr<std::atomic<int>> count = count_;
  OnUi([count] {
    SetDialogBeepObserver([count] { ++*count; });
    return 0;
  });
}

DialogBeeps::~DialogBeeps() {
  OnUi([] {
    SetDialogBeepObserver(nullptr);
    return 0;
  });
}

// When a server is not running, site stays null and written stays false, so Running must be
// checked before HomeUrl is used.
NginxSite::NginxSite(FixtureShape shape) {
  if (!server.Running() || !other.Running()) return;
  site = std::make_unique<FixtureSite>(server.Url(""), other.Url(""), shape);
  written = site->Write(siteFolder.Path(), otherFolder.Path());
}

// All six are read in one call on the user-interface thread, so no other work of that thread comes
// between them.
std::array<uint32_t, 6> CountsOf(SITE& map) {
  return OnUi([&map] {
    return std::array<uint32_t, 6>{map.Pages.count,    map.Links.count,
                                   map.Images.count,   map.Gateways.count,
                                   map.Internet.count, map.CountMedia(nullptr, nullptr, nullptr, nullptr)};
  });
}

}  // namespace dlgtest
