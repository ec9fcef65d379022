#pragma once
// What the tests of the explore, labels and display options dialogs and of
// the property sheet share: running a modal dialog as the program does
// (made and shown on the user-interface thread, driven from the test's
// thread), a stand-in for the view that opened a dialog (it records the
// hints and does what the map view does with them on a real map window),
// a counter of the dialogs' beeps, and the generated web site on nginx.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/window.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/map_dialog_host.h"
#include "fixture_site.h"
#include "gui_app.h"
#include "nginx_fixture.h"
#include "scratch_folder.h"
#include "tree_fixture.h"

namespace dlgtest {

using namespace gui;

// Waits until the top-level window of `window` is mapped on the X server.
bool WaitUntilMapped(wxWindow* window);

// A modal dialog made by `make` on the user-interface thread; its
// ShowModal is posted there, so the test drives it while it runs. The
// dialog is deleted on that thread once it has ended (ending it with
// Cancel first when the test left it open).
template <class D>
class ModalRun {
 public:
  explicit ModalRun(std::function<D*()> make) : state_(std::make_shared<State>()) {
    dialog_ = OnUi([&] { return make(); });
    std::shared_ptr<State> state = state_;
    D* dialog = dialog_;
    Post([state, dialog] {
      state->result = dialog->ShowModal();
      state->ended = true;
    });
  }
  ~ModalRun() {
    if (!WaitEnded(std::chrono::milliseconds(0))) {
      OnUi([this] {
        if (dialog_->IsModal()) dialog_->EndModal(wxID_CANCEL);
        return 0;
      });
    }
    WaitEnded();
    OnUi([this] {
      delete dialog_;
      return 0;
    });
  }
  ModalRun(const ModalRun&) = delete;
  ModalRun& operator=(const ModalRun&) = delete;

  D* operator->() const { return dialog_; }
  D* Get() const { return dialog_; }
  // Shown, mapped and painted.
  bool WaitShown() {
    return UiWaitFor([this] { return dialog_->IsShownOnScreen(); }) && WaitUntilMapped(dialog_);
  }
  bool WaitEnded(std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    return WaitFor([this] { return state_->ended.load(); }, limit);
  }
  bool Ended() const { return state_->ended.load(); }
  int Result() const { return state_->result.load(); }

 private:
  struct State {
    std::atomic<bool> ended{false};
    std::atomic<int> result{-1};
  };
  std::shared_ptr<State> state_;
  D* dialog_ = nullptr;
};

// The control `id` of `dialog` as a T (UI thread).
template <class T>
T* Control(wxWindow* dialog, int id) {
  return OnUi([&] { return dynamic_cast<T*>(dialog->FindWindow(id)); });
}
bool IsEnabled(wxWindow* control);
// Gives `control` the keyboard focus and waits until it has it.
bool FocusOn(wxWindow* control);
// Clicks a button or check box as the user does, and waits for its event
// to have been handled.
void ClickOn(wxWindow* control);
// Picks `text` in a drop-down list with the arrow keys, as the user does
// without opening it. False when the list has no such item.
bool ChooseWithKeys(wxChoice* list, const wxString& text);
// Presses `key` with `modifiers` in `window`'s top-level window (the
// pointer goes there first, as the keyboard follows it without a window
// manager) and answers the id of the control that has the focus once the
// key was handled.
int FocusAfterKey(wxWindow* window, int key, int modifiers = 0);
// The id of the control of `window`'s top-level window that has the
// keyboard focus, or wxID_NONE.
int FocusedIdIn(wxWindow* window);
// The items of a drop-down list, in order.
std::vector<wxString> ItemsOf(wxChoice* list);

// The view that opened a dialog, on a real map window: hint 4 refreshes
// its tree, hint 14 its labels; every hint is recorded.
class StandInHost final : public CMapDialogHost {
 public:
  explicit StandInHost(CMapTreeCtrl* tree = nullptr) : tree_(tree) {}
  void UpdateViews(int hint, MapObject* object) override;
  void UpdateLinkedViews(int hint, MapObject* object) override;
  void RefreshTree() override;

  struct Sent {
    std::string to;  // "views", "linked" or "refresh"
    int hint = 0;
    bool operator==(const Sent& other) const { return to == other.to && hint == other.hint; }
  };
  std::vector<Sent> Hints() const;
  void Forget();

 private:
  CMapTreeCtrl* tree_;
  mutable std::mutex mutex_;
  std::vector<Sent> sent_;
};
void PrintTo(const StandInHost::Sent& sent, std::ostream* out);

// Counts the dialogs' beeps while it exists.
class DialogBeeps {
 public:
  DialogBeeps();
  ~DialogBeeps();
  int Count() const { return count_->load(); }

 private:
  std::shared_ptr<std::atomic<int>> count_;
};

// The generated site (a tree of pages, fixture_site.h) on Debian's nginx,
// with the second site it links on a second nginx.
class NginxSite {
 public:
  explicit NginxSite(FixtureShape shape = {});
  bool Running() const { return server.Running() && other.Running() && written; }
  std::string Error() const { return server.Error() + other.Error(); }
  const std::string& HomeUrl() const { return site->HomeUrl(); }

  ScratchFolder siteFolder{"explore-site"};
  ScratchFolder otherFolder{"explore-other"};
  NginxFixture other{otherFolder.Path()};
  NginxFixture server{siteFolder.Path()};
  std::unique_ptr<FixtureSite> site;
  bool written = false;
};

// The six counts of a map in the Exploring dialog's order.
std::array<uint32_t, 6> CountsOf(SITE& map);

}  // namespace dlgtest
