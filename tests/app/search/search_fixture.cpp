/*
 * Builds the map that the tests search, and drives a modal Search dialog from the test's thread.
 * The dialog runs in a task posted to the user-interface thread, while the test reads and changes
 * its controls through OnUi. A shared record carries the result back once the dialog ends, and
 * Finish() hands it to the test. The remaining helpers turn controls, focus, object lists and
 * beeps into plain values that a test can compare.
 */
#include "search_fixture.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <atomic>

#include "dialogs/search/search_dlg.h"
#include "frame/main_frame.h"
#include "map_builder.h"
#include "tree/tree_beep.h"

namespace searchtest {

using gui::OnUi;

// The builder owns the site, and the other members are bare pointers into it, valid as long as the
// builder lives.
SearchMap::SearchMap() : builder(std::make_unique<MapBuilder>("http://www.example.com/index.html")) {
  MapBuilder& m = *builder;
  site = m.site.get();
  StringPool& pool = site->Pool;
  home = m.Page("index.html");
  site->HomePage = home;
  home->Title = pool.Intern("Home Page");
  home->Name = pool.Intern("Welcome");
  home->PageSize = 1200;
  about = m.Child("about.html", home);
  about->Title = pool.Intern("About Us");
  about->PageSize = 5000;
  lst_Append(&about->Headings, pool.Intern("Our story"));
  lst_Append(&about->Headings, pool.Intern("Team"));
  about->ObjectURL->date = 851515200;  // 25 December 1996, 12:00 UTC
  contact = m.Child("contact.html", home);
  contact->Title = pool.Intern("Contact");
  contact->Name = pool.Intern("Contact");
  contact->PageSize = 300;
  logo = m.Image("logo.gif", home);
  m.Link(home, logo, kKindLinkFirstDiscovery, "logo");
  logo->AltString = pool.Intern("Company logo");
  logo->Size = 1200;
  logo->bInLine = 1;
  photo = m.Image("photo.gif", about);
  m.Link(about, photo, kKindLinkFirstDiscovery, "photo");
  photo->AltString = pool.Intern("Photo");
  photo->Size = 50000;
  photo->bIsMap = 1;
  script = m.Gateway("cgi-bin/send.pl", contact);
  m.Link(contact, script, kKindLinkFirstDiscovery, "send");
  script->bPost = 1;
  movie = m.Media("movie.mpg", about);
  m.Link(about, movie, kKindLinkFirstDiscovery, "movie");
  mail = m.Internet("mailto:info@example.com", contact);
  m.Link(contact, mail, kKindLinkFirstDiscovery, "mail");
  m.Link(contact, home, kKindLinkUpward, "home", "index.html");
  for (PAGE* page : site->Pages) page->bInstance = 1;
}

// Defined here, where MapBuilder is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
SearchMap::~SearchMap() = default;

// Held by both the posted task and the OpenSearch, so it lives until the later of them is
// finished. `done` is set last: whoever sees it true may read the other two.
struct SearchRun {
  std::atomic<bool> done{false};
  int result = 0;
  std::unique_ptr<ObjectList> results;
};

OpenSearch::OpenSearch(CSearchDocument& document) : run_(std::make_shared<SearchRun>()) {
  std::shared_ptr<SearchRun> run = run_;
  CSearchDocument* target = &document;
  // Captures the record and not `this`, since ShowModal() blocks the task until the dialog ends.
  gui::Post([run, target] {
    CSearchDlg dialog(*target, TheMainFrame());
    run->result = dialog.ShowModal();
    run->results = dialog.TakeResults();
    run->done = true;
  });
  EXPECT_TRUE(gui::UiWaitFor([this] {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<CSearchDlg*>(window); dialog && dialog->IsShownOnScreen())
        dialog_ = dialog;
    return dialog_ != nullptr;
  })) << "the Search dialog did not open";
  if (dialog_) gui::WaitForLayout(dialog_);
}

OpenSearch::~OpenSearch() {
  if (!run_->done && dialog_) {
    OnUi([this] {
      // Asked again on the user-interface thread, because the dialog may have ended since the
      // first check and `dialog_` would then point to a destroyed window.
      if (!run_->done) static_cast<wxDialog*>(dialog_)->EndModal(wxID_CANCEL);
      return 0;
    });
    WaitFor([this] { return run_->done.load(); });
  }
}

int OpenSearch::Finish() {
  EXPECT_TRUE(WaitFor([this] { return run_->done.load(); })) << "the Search dialog stayed open";
  results = std::move(run_->results);
  return run_->result;
}

std::string Selected(wxWindow* window) {
  return OnUi([window] {
    auto* choice = dynamic_cast<wxChoice*>(window);
    return choice ? choice->GetStringSelection().utf8_string() : std::string("?");
  });
}

std::vector<std::string> Entries(wxWindow* window) {
  return OnUi([window] {
    std::vector<std::string> entries;
    if (auto* choice = dynamic_cast<wxChoice*>(window))
      for (unsigned i = 0; i < choice->GetCount(); ++i)
        entries.push_back(choice->GetString(i).utf8_string());
    return entries;
  });
}

void TypeInto(wxWindow* window, const std::string& text) {
  OnUi([window, &text] {
    // SetValue sends the text-changed event, which ChangeValue would not.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) edit->SetValue(wxString::FromUTF8(text));
    return 0;
  });
}

bool IsShown(wxWindow* window) {
  return OnUi([window] { return window && window->IsShown(); });
}

bool IsEnabled(wxWindow* window) {
  // IsThisEnabled() tells the control's own state, regardless of a disabled parent.
  return OnUi([window] { return window && window->IsThisEnabled(); });
}

namespace {

// Finds the innermost wxWindow around a GTK widget, as focus often sits on an inner widget of a
// control. Answers null if no child holds it.
wxWindow* ControlHolding(wxWindow* parent, GtkWidget* focus) {
  for (wxWindow* child : parent->GetChildren()) {
    GtkWidget* widget = child->GetHandle();
    if (widget && (widget == focus || gtk_widget_is_ancestor(focus, widget))) {
      wxWindow* inner = ControlHolding(child, focus);
      return inner ? inner : child;
    }
  }
  return nullptr;
}

}  // namespace

wxWindow* FocusedControl(wxDialog* dialog) {
  return OnUi([dialog]() -> wxWindow* {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
    return focus ? ControlHolding(dialog, focus) : nullptr;
  });
}

std::vector<std::string> Urls(const ObjectList& list) {
  std::vector<std::string> urls;
  for (lst_Node<MapObject>* node : list) {
    auto* object = AsDocument(node->data);
    // An object that AsDocument does not take, or one without a URL, still gets an entry, so the
    // length matches the list's.
    urls.push_back(object && object->ObjectURL ? object->ObjectURL->CanonicalText() : "(link)");
  }
  return urls;
}


void NoAnimations() {
  OnUi([] {
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    return 0;
  });
}

Beeps::Beeps() : count_(std::make_shared<std::atomic<int>>(0)) {
  std::shared_ptr<std::atomic<int>> count = count_;
  OnUi([count] {
    // The observer shares the counter, so it does not depend on the Beeps object itself.
    SetBeepObserverForTesting([count](unsigned, unsigned) { ++*count; });
    return 0;
  });
}

Beeps::~Beeps() {
  OnUi([] {
    SetBeepObserverForTesting(nullptr);
    return 0;
  });
}

int Beeps::Count() const { return count_->load(); }

}  // namespace searchtest
