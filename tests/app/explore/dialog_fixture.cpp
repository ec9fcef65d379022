#include "dialog_fixture.h"

#include <wx/button.h>
#include <wx/checkbox.h>

#include "dialogs/dialog_beep.h"
#include "model/site.h"

namespace dlgtest {

bool WaitUntilMapped(wxWindow* window) {
  const unsigned long id = XWindowOf(window);
  return id != 0 && WaitFor([id] {
           for (const XWindowInfo& shown : X().WindowsOf(::getpid()))
             if (shown.id == id) return true;
           return false;
         });
}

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

std::vector<wxString> ItemsOf(wxChoice* list) {
  return OnUi([list] {
    std::vector<wxString> items;
    for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i));
    return items;
  });
}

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

std::vector<StandInHost::Sent> StandInHost::Hints() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return sent_;
}

void StandInHost::Forget() {
  std::lock_guard<std::mutex> guard(mutex_);
  sent_.clear();
}

void PrintTo(const StandInHost::Sent& sent, std::ostream* out) {
  *out << sent.to << " " << sent.hint;
}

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

NginxSite::NginxSite(FixtureShape shape) {
  if (!server.Running() || !other.Running()) return;
  site = std::make_unique<FixtureSite>(server.Url(""), other.Url(""), shape);
  written = site->Write(siteFolder.Path(), otherFolder.Path());
}

std::array<uint32_t, 6> CountsOf(SITE& map) {
  return OnUi([&map] {
    return std::array<uint32_t, 6>{map.Pages.count,    map.Links.count,
                                   map.Images.count,   map.Gateways.count,
                                   map.Internet.count, map.CountMedia(nullptr, nullptr, nullptr, nullptr)};
  });
}

}  // namespace dlgtest
