#pragma once
// What the search dialog tests share: a document of one map (a stand-in of
// the map document: its map, whether it has results and the list they
// show), the Search dialog run as the Search command runs it, and reading
// its controls.
#include <wx/dialog.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/search/search_document.h"
#include "gui_app.h"
#include "model/site.h"
#include "control_input.h"
#include "dialog_layout.h"

class MapBuilder;

namespace searchtest {

// A small map to search (made on the user-interface thread): three pages
// (home "Home Page" named "Welcome", "About Us" with two headings and a
// date on 25 December 1996 noon UTC, "Contact" named as its title), two
// images ("Company logo" inline 1200 bytes, "Photo" an image map of 50000
// bytes), a POST gateway, a medium, a mail service, and links.
struct SearchMap {
  SearchMap();
  ~SearchMap();
  std::unique_ptr<MapBuilder> builder;
  SITE* site = nullptr;
  PAGE* home = nullptr;
  PAGE* about = nullptr;
  PAGE* contact = nullptr;
  IMAGE* logo = nullptr;
  IMAGE* photo = nullptr;
  GATEWAY* script = nullptr;
  MEDIA* movie = nullptr;
  INTERNET* mail = nullptr;
};

class StandInDocument final : public CSearchDocument {
 public:
  explicit StandInDocument(SITE* map) : map_(map) {}
  SITE* SearchedMap() override { return map_; }
  bool HasSearchResults() override { return hasResults; }
  const ObjectList* ShownResults() override { return shown.get(); }

  bool hasResults = false;
  std::unique_ptr<ObjectList> shown;

 private:
  SITE* map_;
};

// The Search dialog of `document` on the screen (run modally from the
// user-interface thread, as the command runs it); Finish() waits until it
// ended and answers its result and what it handed over.
class OpenSearch {
 public:
  explicit OpenSearch(CSearchDocument& document);
  ~OpenSearch();
  wxDialog* Dialog() const { return dialog_; }
  template <class T>
  T* Control(int id) const {
    return gui::OnUi([&] { return dynamic_cast<T*>(dialog_->FindWindow(id)); });
  }
  // Waits until the dialog (and the Searching dialog) closed.
  int Finish();
  std::unique_ptr<ObjectList> results;

 private:
  wxDialog* dialog_ = nullptr;
  std::shared_ptr<struct SearchRun> run_;
};

// The selected entry's text of a choice, and every entry's text in order.
std::string Selected(wxWindow* choice);
std::vector<std::string> Entries(wxWindow* choice);
using gui::Choose;
// Replaces an edit's text as the user's typing does.
void TypeInto(wxWindow* edit, const std::string& text);
bool IsShown(wxWindow* window);
bool IsEnabled(wxWindow* window);
// The window that has the keyboard focus, counting the toolkit's inner
// widgets of a control as the control.
wxWindow* FocusedControl(wxDialog* dialog);

// The objects of a list, as their URLs' canonical texts.
std::vector<std::string> Urls(const ObjectList& list);

// GTK draws a change of a control's state at once (screenshots show the
// state, not a fade towards it).
void NoAnimations();

// Counts the dialogs' beeps while it exists.
class Beeps {
 public:
  Beeps();
  ~Beeps();
  int Count() const;

 private:
  std::shared_ptr<std::atomic<int>> count_;
};

}  // namespace searchtest
