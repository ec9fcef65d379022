// The object property sheet in the running program, made through the
// application's Properties path on real map windows: following the
// selection with its pending-edit question (Yes, No, Cancel), the hide
// rules, the status, service-type and MIME texts, texts that are long or
// not UTF-8, OK, Apply Now and Cancel with its saved place, and a map that
// is closed while the sheet holds one of its objects.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/fenwold_app.h"
#include "core/settings.h"
#include "dialog_fixture.h"
#include "frame/main_frame.h"
#include "http_test_server.h"
#include "model/site.h"
#include "sheets/object_none.h"
#include "sheets/object_prop_sheet.h"
#include "sheets/service_general.h"
#include "sheets/sheet_host.h"
#include "x_server.h"

namespace {

using namespace dlgtest;
using treetest::ClickItem;
using treetest::OwnedMap;
using treetest::Part;
using treetest::TreeWindow;

// The map windows the sheet follows: real map windows of the tree's tests,
// each with its map; hints do what the map view does with them.
class SheetWindows final : public CSheetHost {
 public:
  void Add(TreeWindow* window, SITE* map) { windows_.push_back({window, map}); }
  void Remove(TreeWindow* window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [window](const Entry& e) { return e.window == window; }),
                   windows_.end());
  }

  wxWindow* ActiveMapFrame() override {
    CMainFrame* frame = TheMainFrame();
    return frame ? frame->GetActiveChild() : nullptr;
  }
  MapObject* SelectedObject() override {
    const Entry* active = Find(ActiveMapFrame());
    return active ? active->window->view.CurrentObject() : nullptr;
  }
  void ActivateFrame(wxWindow* frame) override {
    if (auto* child = dynamic_cast<wxMDIChildFrame*>(frame)) child->Activate();
  }
  void SendHintToFrame(wxWindow* frame, int hint, MapObject* object) override {
    Record(hint, frame);
    const Entry* entry = Find(frame);
    if (!entry || hint != maphint::kSelectObject) return;
    entry->window->view.current = object;
    entry->window->tree->FindAndSelect(object, 0);
  }
  void SendHintToMap(const SITE* map, int hint, MapObject*) override {
    for (const Entry& entry : windows_) {
      if (entry.map != map) continue;
      Record(hint, entry.window->frame);
      if (hint == maphint::kRefreshTree) entry.window->tree->RefreshTree();
    }
  }

  struct Hint {
    int hint;
    wxWindow* frame;
  };
  std::vector<Hint> Hints() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return hints_;
  }

 private:
  struct Entry {
    TreeWindow* window;
    SITE* map;
  };
  const Entry* Find(wxWindow* frame) const {
    for (const Entry& entry : windows_)
      if (entry.window->frame == frame) return &entry;
    return nullptr;
  }
  void Record(int hint, wxWindow* frame) {
    std::lock_guard<std::mutex> guard(mutex_);
    hints_.push_back({hint, frame});
  }
  std::vector<Entry> windows_;
  mutable std::mutex mutex_;
  std::vector<Hint> hints_;
};

// The site the maps are made of: pages with names given by their anchors,
// a missing page, a mail address and an image.
class SheetSite {
 public:
  SheetSite() {
    Serve("/index.html",
          "<html><head><title>Home</title></head><body>"
          "<a href=\"a.html\">Page A</a> <a href=\"b.html\">Page B</a>"
          "<a href=\"missing.html\">Gone</a> <a href=\"mailto:x@example.com\">Mail</a>"
          "<a href=\"frames.html\">Frames</a></body></html>");
    Serve("/frames.html",
          "<html><frameset cols=\"50%,50%\"><frame src=\"f.html\" name=\"Left\"></frameset></html>");
    Serve("/a.html", "<html><body><a href=\"a1.html\">Page A1</a></body></html>");
    Serve("/a1.html", "<html><body>a1</body></html>");
    Serve("/b.html", "<html><body>b</body></html>");
    Serve("/f.html", "<html><body>f</body></html>");
  }
  void Serve(const std::string& path, const std::string& body) {
    TestRoute route;
    route.body = body;
    server.Route(path, route);
  }
  std::string Url(const std::string& path) const { return server.Url(path); }
  HttpTestServer server;
};

// A map of the site in a map window of its own, every level open.
struct MapWindow {
  MapWindow(SheetSite& web, SheetWindows& windows, const wxString& title) : windows_(windows) {
    map = OnUi([&] {
      OwnedMap made = treetest::NewMapOf(web.Url("/index.html"));
      treetest::ExploreTo(*made.site, 0);
      made.site->bModified = 0;
      return made;
    });
    window = std::make_unique<TreeWindow>(title);
    OnUi([&] {
      treetest::ShowMap(*window->tree, *map.site);
      window->tree->ExpandToLevel(3);
      map.site->bModified = 0;  // opening items marks the map
      return 0;
    });
    windows.Add(window.get(), map.site.get());
  }
  ~MapWindow() { Close(); }
  // What the map document does when it is emptied, in one go as it does
  // (no idle time between, when the sheet would follow the selection): the
  // sheet lets go, the window goes, then the map.
  void Close() {
    if (!window) return;
    OnUi([&] {
      if (CObjectSheet* sheet = App().PropertySheet())
        sheet->ForgetMapWindow(map.site.get(), window->frame);
      windows_.Remove(window.get());
      window.reset();
      map.site.reset();
      map.server.reset();
      return 0;
    });
  }
  PAGE* Page(const std::string& url) { return OnUi([&] { return treetest::PageAt(*map.site, url); }); }
  // Brings the window to the front, as a click on its tab does.
  void Activate() {
    OnUi([&] {
      window->frame->Activate();
      return 0;
    });
    UiWaitFor([&] { return TheMainFrame()->GetActiveChild() == window->frame; });
  }
  // Makes `object` the view's current object, as a selection in the tree
  // does (also for objects the tree does not show).
  void SelectDirect(MapObject* object) {
    OnUi([&] {
      window->view.current = object;
      return 0;
    });
  }
  // Selects `object` in the tree as the user does: a click on its label.
  void Select(MapObject* object) {
    SCOPED_TRACE(std::string("selecting in ") + window->frame->GetTitle().utf8_string());
    OnUi([&] {
      window->frame->Activate();
      return 0;
    });
    const NodeItem item = OnUi([&] { return treetest::ItemOf(*window->tree, object); });
    ASSERT_NE(item, 0u);
    treetest::AwaitDoubleClickTime();
    ClickItem(window->tree, item, Part::kLabel);
    ASSERT_TRUE(UiWaitFor([&] { return window->view.CurrentObject() == object; }))
        << "current " << window->view.CurrentObject() << " wanted " << object;
  }

  OwnedMap map;
  std::unique_ptr<TreeWindow> window;

 private:
  SheetWindows& windows_;
};

// The application makes the sheet for these windows while it exists; at
// the end the sheet goes.
struct SheetFixture {
  SheetFixture() {
    OnUi([this] {
      App().SetObjectSheetMaker([this](wxWindow* parent, MapObject* object) {
        return MakeObjectPropSheet(parent, object, windows);
      });
      SetOption(kOptPropertiesDialog, kOptPair, std::vector<int32_t>{-1, -1});
      return 0;
    });
  }
  ~SheetFixture() {
    OnUi([] {
      if (CObjectSheet* sheet = App().PropertySheet())
        if (wxTopLevelWindow* window = sheet->Window()) window->Destroy();
      App().SetObjectSheetMaker(nullptr);
      return 0;
    });
    UiWaitFor([] { return !App().PropertySheet() || !App().PropertySheet()->Window(); });
  }
  // The Properties command: the sheet for the selected object.
  CObjectPropSheet* ShowProperties(MapObject* object) {
    OnUi([object] {
      App().ShowPropertySheet(object);
      return 0;
    });
    CObjectPropSheet* sheet = Sheet();
    if (sheet) {
      UiWaitFor([sheet] { return sheet->IsShownOnScreen(); });
      WaitUntilMapped(sheet);
    }
    return sheet;
  }
  CObjectPropSheet* Sheet() {
    return OnUi([]() -> CObjectPropSheet* {
      CObjectSheet* sheet = App().PropertySheet();
      return sheet ? dynamic_cast<CObjectPropSheet*>(sheet->Window()) : nullptr;
    });
  }
  wxString Shown(int id) {
    return OnUi([&] {
      wxWindow* control = Sheet()->GeneralPage()->FindWindow(id);
      if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) return edit->GetValue();
      return control ? control->GetLabel() : wxString();
    });
  }
  MapObject* ShownObject() { return OnUi([&] { return Sheet()->ShownObject(); }); }
  // Types `text` into the sheet's name edit, as the user does.
  void TypeName(const std::string& text) {
    auto* name = dynamic_cast<wxTextCtrl*>(OnUi([&] { return Sheet()->GeneralPage()->FindWindow(generalpage::kName); }));
    ASSERT_TRUE(FocusOn(name));
    OnUi([name] {
      name->SetInsertionPointEnd();
      return 0;
    });
    const wxString before = OnUi([name] { return name->GetValue(); });
    Type(text);
    ASSERT_TRUE(UiWaitFor([&] { return name->GetValue() == before + text; }));
    ASSERT_TRUE(UiWaitFor([&] { return Sheet()->ApplyButton()->IsEnabled(); }));
  }

  SheetSite web;
  SheetWindows windows;
};

const char* Text(const char* bytes) { return bytes ? bytes : ""; }

TEST(PropertySheet, WithoutAnEditItFollowsTheSelectionSilently) {
  SheetFixture fixture;
  MapWindow one(fixture.web, fixture.windows, "one");
  PAGE* a = one.Page(fixture.web.Url("/a.html"));
  PAGE* b = one.Page(fixture.web.Url("/b.html"));
  one.Select(a);
  MessageBoxAnswers boxes(wxID_CANCEL);
  CObjectPropSheet* sheet = fixture.ShowProperties(a);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(OnUi([&] { return sheet->GetTitle(); }), "Object Properties");
  EXPECT_EQ(fixture.Shown(generalpage::kUrl), fixture.web.Url("/a.html"));
  EXPECT_EQ(fixture.Shown(generalpage::kName), "");
  EXPECT_EQ(fixture.Shown(generalpage::kServiceType), "HTTP");
  EXPECT_EQ(fixture.Shown(generalpage::kMimeType), "text/html");
  EXPECT_EQ(fixture.Shown(generalpage::kStatus), "Explored");
  EXPECT_FALSE(IsEnabled(sheet->ApplyButton()));
  Screenshot(sheet, "general");
  one.Select(b);
  EXPECT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == b; }));
  EXPECT_EQ(fixture.Shown(generalpage::kUrl), fixture.web.Url("/b.html"));
  EXPECT_TRUE(boxes.SeenBoxes().empty());
}

// The pending-edit question when the selection moves to another map's
// window: the answers and what becomes of the edit, the old object, its
// map and the map's window.
TEST(PropertySheet, APendingEditIsAskedAboutOnceWhenTheSelectionMoves) {
  enum class Answer { kYes, kNo, kCancel };
  struct Case {
    const char* name;
    Answer answer;
  } cases[] = {{"Yes", Answer::kYes}, {"No", Answer::kNo}, {"Cancel", Answer::kCancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetFixture fixture;
    MapWindow one(fixture.web, fixture.windows, "one");
    MapWindow two(fixture.web, fixture.windows, "two");
    PAGE* a = one.Page(fixture.web.Url("/a.html"));
    PAGE* b2 = two.Page(fixture.web.Url("/b.html"));
    two.Select(b2);
    one.Select(a);
    const std::string nameBefore = Text(OnUi([&] { return a->Name; }));
    ASSERT_TRUE(fixture.ShowProperties(a));
    fixture.TypeName("Annotated A");
    MessageBoxAnswers boxes(c.answer == Answer::kYes  ? wxID_YES
                            : c.answer == Answer::kNo ? wxID_NO
                                                      : wxID_CANCEL);
    // The selection moves to the other map's window.
    two.Activate();
    ASSERT_TRUE(WaitFor([&] { return !boxes.SeenBoxes().empty(); }));
    const auto seen = boxes.SeenBoxes().at(0);
    EXPECT_EQ(seen.caption, "Apply Properties");
    EXPECT_EQ(seen.message,
              "You have property changes that have not been applied.\nDo you want to apply these now?");
    EXPECT_EQ(seen.style & (wxYES_NO | wxCANCEL | wxICON_EXCLAMATION),
              wxYES_NO | wxCANCEL | wxICON_EXCLAMATION);
    switch (c.answer) {
      case Answer::kYes:
        EXPECT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == b2; }));
        EXPECT_EQ(std::string(Text(OnUi([&] { return a->Name; }))), nameBefore + "Annotated A");
        EXPECT_EQ(OnUi([&] { return one.map.site->bModified; }), 1);
        EXPECT_EQ(OnUi([&] { return two.map.site->bModified; }), 0);
        // The old map's window was refreshed, whichever window is active.
        EXPECT_TRUE(UiWaitFor([&] {
          return treetest::ItemLabelled(*one.window->tree, nameBefore + "Annotated A") != 0;
        }));
        Screenshot(one.window->frame, "old-map");
        {
          bool toOne = false;
          for (const SheetWindows::Hint& hint : fixture.windows.Hints())
            toOne |= hint.hint == maphint::kRefreshTree && hint.frame == one.window->frame;
          EXPECT_TRUE(toOne);
        }
        break;
      case Answer::kNo:
        EXPECT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == b2; }));
        EXPECT_EQ(std::string(Text(OnUi([&] { return a->Name; }))), nameBefore);
        EXPECT_EQ(OnUi([&] { return one.map.site->bModified; }), 0);
        EXPECT_EQ(fixture.Shown(generalpage::kName), wxString::FromUTF8(nameBefore));
        break;
      case Answer::kCancel:
        // The sheet stays on the old object, which is selected again in its
        // own window; nothing more is asked.
        EXPECT_TRUE(UiWaitFor([&] { return one.window->view.CurrentObject() == a; }));
        EXPECT_TRUE(UiWaitFor([&] {
          return TheMainFrame()->GetActiveChild() == one.window->frame;
        }));
        EXPECT_EQ(fixture.ShownObject(), a);
        EXPECT_EQ(fixture.Shown(generalpage::kName), wxString::FromUTF8(nameBefore + "Annotated A"));
        EXPECT_EQ(std::string(Text(OnUi([&] { return a->Name; }))), nameBefore);
        EXPECT_TRUE(IsEnabled(fixture.Sheet()->ApplyButton()));
        Screenshot(fixture.Sheet(), "kept");
        break;
    }
    // Several idle passes later, still one question.
    for (int i = 0; i < 5; ++i) UiWaitFor([] { return true; });
    EXPECT_EQ(boxes.SeenBoxes().size(), 1u);
  }
}

// The question as the user meets it: a real message box, whose modal loop
// sends idle events while it is up.
class MessageBoxCounter final : public wxModalDialogHook {
 public:
  int Enter(wxDialog* dialog) override {
    if (dynamic_cast<wxMessageDialog*>(dialog)) ++count;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
  std::atomic<int> count{0};
};

TEST(PropertySheet, WhileTheQuestionIsUpNothingElseIsAsked) {
  SheetFixture fixture;
  MapWindow one(fixture.web, fixture.windows, "one");
  PAGE* a = one.Page(fixture.web.Url("/a.html"));
  PAGE* b = one.Page(fixture.web.Url("/b.html"));
  one.Select(a);
  ASSERT_TRUE(fixture.ShowProperties(a));
  fixture.TypeName("Pending");
  MessageBoxCounter counter;
  OnUi([&] {
    counter.Register();
    return 0;
  });
  one.Select(b);
  // The box is up: let the program idle under it for a while.
  XWindowInfo box;
  ASSERT_TRUE(WaitFor([&] {
    for (const XWindowInfo& window : X().WindowsOf(::getpid()))
      if (window.title == "Apply Properties") {
        box = window;
        return true;
      }
    return false;
  }));
  for (int i = 0; i < 10; ++i) UiWaitFor([] { return true; });
  EXPECT_EQ(counter.count.load(), 1);
  SaveScreenshot(XServer().Display(), box.id, "question");
  MovePointerTo(wxPoint(box.x + box.width / 2, box.y + box.height / 2));
  X().TapKey("Escape");  // Cancel
  EXPECT_TRUE(UiWaitFor([&] { return one.window->view.CurrentObject() == a; }));
  for (int i = 0; i < 10; ++i) UiWaitFor([] { return true; });
  EXPECT_EQ(counter.count.load(), 1);
  EXPECT_EQ(fixture.ShownObject(), a);
  OnUi([&] {
    counter.Unregister();
    return 0;
  });
}

TEST(PropertySheet, TheHomePageCannotBeHiddenAndHidingAnObjectHidesItsAlternateRoutes) {
  SheetFixture fixture;
  MapWindow one(fixture.web, fixture.windows, "one");
  PAGE* home = OnUi([&] { return one.map.site->HomePage; });
  PAGE* a = one.Page(fixture.web.Url("/a.html"));
  one.Select(home);
  CObjectPropSheet* sheet = fixture.ShowProperties(home);
  ASSERT_TRUE(sheet);
  auto* hide = Control<wxCheckBox>(sheet->GeneralPage(), generalpage::kHide);
  auto* alternate = Control<wxCheckBox>(sheet->GeneralPage(), generalpage::kHideAlternateRoutes);
  EXPECT_FALSE(IsEnabled(hide)) << "the home page has no parent page";
  EXPECT_TRUE(IsEnabled(alternate));
  one.Select(a);
  ASSERT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == a; }));
  EXPECT_TRUE(IsEnabled(hide));
  ClickOn(hide);
  EXPECT_TRUE(UiWaitFor([&] { return hide->GetValue() && alternate->GetValue(); }));
  EXPECT_FALSE(IsEnabled(alternate));
  EXPECT_TRUE(IsEnabled(sheet->ApplyButton()));
  Screenshot(sheet, "hidden");
  ClickOn(hide);
  EXPECT_TRUE(UiWaitFor([&] { return !hide->GetValue() && !alternate->GetValue(); }));
  EXPECT_TRUE(IsEnabled(alternate));
  // Hidden and applied: the object and its routes leave the tree.
  ClickOn(hide);
  ClickOn(sheet->ApplyButton());
  EXPECT_TRUE(UiWaitFor([&] { return !sheet->ApplyButton()->IsEnabled(); }));
  EXPECT_EQ(OnUi([&] { return a->bVisible; }), 0);
  EXPECT_EQ(OnUi([&] { return a->bShowTo; }), 0);
  EXPECT_TRUE(UiWaitFor([&] { return treetest::ItemOf(*one.window->tree, a) == 0; }));
  EXPECT_TRUE(sheet->IsShown()) << "Apply Now leaves it open";
}

TEST(PropertySheet, StatusServiceAndMimeTextsFollowTheObject) {
  struct StatusCase {
    bool dynamic, instance, frame;
    const char* text;
  } statuses[] = {
      {false, true, false, "Explored"},
      {true, true, false, "Unexplored"},
      {false, false, false, "Explored, Unavailable"},
      {true, false, false, "Unexplored, Unavailable"},
      {false, true, true, "Explored, Frame"},
      {true, false, true, "Unexplored, Unavailable, Frame"},
  };
  for (const StatusCase& c : statuses)
    EXPECT_EQ(StatusText(c.dynamic, c.instance, c.frame), c.text) << c.text;
  const char* const services[] = {"<unknown>", "HTTP", "Mail", "Gopher", "FTP",
                                  "WAIS",      "News", "Telnet", ""};
  for (uint16_t id = 0; id <= 8; ++id) EXPECT_EQ(ServiceTypeText(id), services[id]) << id;

  SheetFixture fixture;
  MapWindow one(fixture.web, fixture.windows, "one");
  PAGE* a = one.Page(fixture.web.Url("/a.html"));
  PAGE* missing = one.Page(fixture.web.Url("/missing.html"));
  PAGE* framed = one.Page(fixture.web.Url("/f.html"));
  INTERNET* mail = OnUi([&] { return one.map.site->Internet.head; });
  ASSERT_TRUE(missing && mail);
  one.Select(a);
  ASSERT_TRUE(fixture.ShowProperties(a));
  EXPECT_EQ(fixture.Shown(generalpage::kMimeType), "text/html");
  // A failed GET leaves the page not analysed.
  one.SelectDirect(missing);
  ASSERT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == missing; }));
  EXPECT_EQ(fixture.Shown(generalpage::kStatus), "Unexplored, Unavailable");
  ASSERT_TRUE(framed);
  one.SelectDirect(framed);
  ASSERT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == framed; }));
  EXPECT_EQ(fixture.Shown(generalpage::kStatus), "Explored, Frame");
  one.SelectDirect(mail);
  ASSERT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == mail; }));
  EXPECT_EQ(fixture.Shown(generalpage::kServiceType), "Mail");
  Screenshot(fixture.Sheet(), "mail");
  // A URL without a MIME text (as in maps whose documents hold none)
  // shows none, right after one that had one.
  PAGE* b = one.Page(fixture.web.Url("/b.html"));
  OnUi([&] {
    b->ObjectURL->SetMimeText(nullptr);
    return 0;
  });
  one.SelectDirect(a);
  ASSERT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == a; }));
  EXPECT_EQ(fixture.Shown(generalpage::kMimeType), "text/html");
  one.SelectDirect(b);
  ASSERT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == b; }));
  EXPECT_EQ(fixture.Shown(generalpage::kMimeType), "");
  // No object: the other page.
  one.SelectDirect(nullptr);
  ASSERT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == nullptr; }));
  EXPECT_TRUE(OnUi([&] { return fixture.Sheet()->ActivePage() == fixture.Sheet()->NonePage(); }));
  Screenshot(fixture.Sheet(), "none");
}

TEST(PropertySheet, ANameEditLeavesLongAndLatin1NotesAsTheyWere) {
  SheetFixture fixture;
  MapWindow one(fixture.web, fixture.windows, "one");
  PAGE* a = one.Page(fixture.web.Url("/a.html"));
  PAGE* b = one.Page(fixture.web.Url("/b.html"));
  std::string longNotes;
  for (int i = 0; longNotes.size() < 5000; ++i)
    longNotes += "Line " + std::to_string(i) + " of the notes\r\n\tindented \xC3\xA9t\xC3\xA9\n";
  longNotes.resize(5000);
  // Cut on a character boundary: the text stays UTF-8.
  while (!longNotes.empty() && (static_cast<unsigned char>(longNotes.back()) & 0xC0) == 0x80)
    longNotes.pop_back();
  if (!longNotes.empty() && static_cast<unsigned char>(longNotes.back()) >= 0xC0) longNotes.pop_back();
  const std::string latin1 = "caf\xE9 cr\xE8me";  // not UTF-8
  const char* longStored = nullptr;
  const char* latin1Stored = nullptr;
  OnUi([&] {
    one.map.site->Pool.ReplaceField(&a->PublicNotes, longNotes.c_str());
    one.map.site->Pool.ReplaceField(&b->PublicNotes, latin1.c_str());
    one.map.site->Pool.ReplaceField(&b->Name, "Vieux caf\xE9");
    longStored = a->PublicNotes;
    latin1Stored = b->PublicNotes;
    return 0;
  });
  struct Case {
    PAGE* page;
    const char* stored;
    std::string bytes;
    const char* typed;
    std::string name;
  } cases[] = {
      {a, longStored, longNotes, "Long", "Long"},
      {b, latin1Stored, latin1, " neuf", "Vieux caf\xC3\xA9 neuf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    one.Select(c.page);
    ASSERT_TRUE(fixture.ShowProperties(c.page));
    ASSERT_TRUE(UiWaitFor([&] { return fixture.ShownObject() == c.page; }));
    if (c.page == b) {
      EXPECT_EQ(fixture.Shown(generalpage::kNotes), wxString(latin1.c_str(), wxConvISO8859_1));
      EXPECT_EQ(fixture.Shown(generalpage::kName), wxString::FromUTF8("Vieux caf\xC3\xA9"));
    }
    fixture.TypeName(c.typed);
    ClickOn(fixture.Sheet()->ApplyButton());
    ASSERT_TRUE(UiWaitFor([&] { return !fixture.Sheet()->ApplyButton()->IsEnabled(); }));
    EXPECT_EQ(std::string(Text(OnUi([&] { return c.page->Name; }))), c.name) << "stored as UTF-8";
    EXPECT_EQ(OnUi([&] { return c.page->PublicNotes; }), c.stored);
    EXPECT_EQ(std::string(OnUi([&] { return c.page->PublicNotes; })), c.bytes);
  }
  Screenshot(fixture.Sheet(), "latin1");
}

TEST(PropertySheet, OkHidesItCancelDestroysItAndItComesBackWhereItWas) {
  SheetFixture fixture;
  MapWindow one(fixture.web, fixture.windows, "one");
  PAGE* a = one.Page(fixture.web.Url("/a.html"));
  one.Select(a);
  CObjectPropSheet* sheet = fixture.ShowProperties(a);
  ASSERT_TRUE(sheet);
  // Nothing changed: OK applies nothing.
  ClickOn(sheet->FindWindow(wxID_OK));
  EXPECT_TRUE(UiWaitFor([&] { return !sheet->IsShown(); }));
  EXPECT_EQ(OnUi([&] { return one.map.site->bModified; }), 0);
  OnUi([&] {
    sheet->Move(70, 50);
    return 0;
  });
  EXPECT_EQ(fixture.ShowProperties(a), sheet) << "the same sheet, shown again";
  EXPECT_TRUE(IsEnabled(sheet));
  EXPECT_EQ(OnUi([&] { return sheet->GetPosition(); }), wxPoint(70, 50));
  // Cancel: gone, its place kept.
  ClickOn(sheet->FindWindow(wxID_CANCEL));
  EXPECT_TRUE(UiWaitFor([&] { return !App().PropertySheet() || !App().PropertySheet()->Window(); }));
  EXPECT_EQ(OnUi([] { return GetOption(kOptPropertiesDialog, kOptPair).list; }),
            (std::vector<int32_t>{70, 50}));
  CObjectPropSheet* again = fixture.ShowProperties(a);
  ASSERT_TRUE(again);
  EXPECT_EQ(OnUi([&] { return again->GetPosition(); }), wxPoint(70, 50));
  // A place beyond the screen comes back on it.
  PressKey(WXK_ESCAPE);
  EXPECT_TRUE(UiWaitFor([&] { return !App().PropertySheet() || !App().PropertySheet()->Window(); }));
  OnUi([] {
    SetOption(kOptPropertiesDialog, kOptPair, std::vector<int32_t>{9000, 7000});
    return 0;
  });
  CObjectPropSheet* third = fixture.ShowProperties(a);
  ASSERT_TRUE(third);
  const wxRect screen = OnUi([] { return wxDisplay(0u).GetClientArea(); });
  EXPECT_TRUE(screen.Contains(OnUi([&] { return third->GetScreenRect(); })));
}

TEST(PropertySheet, AClosedMapLeavesNothingInTheSheet) {
  SheetFixture fixture;
  auto one = std::make_unique<MapWindow>(fixture.web, fixture.windows, "one");
  MapWindow two(fixture.web, fixture.windows, "two");
  PAGE* a = one->Page(fixture.web.Url("/a.html"));
  one->Select(a);
  CObjectPropSheet* sheet = fixture.ShowProperties(a);
  ASSERT_TRUE(sheet);
  ClickOn(sheet->FindWindow(wxID_OK));  // hidden, holding a
  ASSERT_TRUE(UiWaitFor([&] { return !sheet->IsShown(); }));
  one->Close();
  EXPECT_EQ(fixture.ShownObject(), nullptr);
  EXPECT_EQ(OnUi([&] { return sheet->ReturnFrame(); }), nullptr);
  PAGE* b2 = two.Page(fixture.web.Url("/b.html"));
  two.Select(b2);
  MessageBoxAnswers boxes(wxID_CANCEL);
  ASSERT_EQ(fixture.ShowProperties(b2), sheet);
  EXPECT_EQ(fixture.ShownObject(), b2);
  EXPECT_EQ(fixture.Shown(generalpage::kUrl), fixture.web.Url("/b.html"));
  EXPECT_TRUE(boxes.SeenBoxes().empty());
  Screenshot(sheet, "other-map");
}

}  // namespace
