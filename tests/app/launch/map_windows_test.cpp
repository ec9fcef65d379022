// The launcher and the program's server with real map windows: a
// browser's echo selects the page in the active map window only; a map
// document object opens in the program (a fetched copy untitled, so that
// Save asks where); a second start's map that arrives during a save opens
// once the save is over, and the saved file is the one a quiet save
// writes.
#include <gtest/gtest.h>
#include <wx/docmdi.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "core/busy_state.h"
#include "core/fenwold_app.h"
#include "core/settings.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/map_hint.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "launch/dde_service.h"
#include "launch_fixture.h"
#include "map_builder.h"
#include "map_windows.h"
#include "platform/local_socket.h"
#include "res/commands.h"
#include "tree/map_tree_ctrl.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace gui;
using namespace launchtest;

namespace {

// Page names are appended straight onto this, so it ends in a slash. OpenMap and Echo both build
// on it, which lets an echoed address match a page.
constexpr const char* kSite = "http://127.0.0.1:9/site/";

ipc::Clock::time_point Soon() { return ipc::Clock::now() + 5s; }

// Waits until the program has had idle time twice.
void LetIdleTimeCome() {
  // The condition is true at its first test, so the wait lasts just until the program gets round
  // to testing it. The pause lets work that is already on its way be queued before the second
  // round.
  ASSERT_TRUE(UiWaitFor([] { return true; }));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(UiWaitFor([] { return true; }));
}

// A map window of the site with a home page and the named pages below it.
struct ShownMap {
  CFenwoldDoc* doc = nullptr;
  CMapTreeCtrl* tree = nullptr;
  wxMDIChildFrame* frame = nullptr;
  // Keyed by the names given to OpenMap, plus "index.html". Looking up another name with [] adds a
  // null page, and null equals what Selected returns when nothing is selected.
  std::map<std::string, PAGE*> pages;
  MEDIA* mapFile = nullptr;  // "other.vtl", a map document object
};

// Builds the map and opens its window on the user-interface thread, then waits until that window
// is the active one. With several maps the last one opened is therefore the active one.
ShownMap OpenMap(const std::string& title, const std::vector<std::string>& pages) {
  ShownMap shown = OnUi([&] {
    ShownMap made;
    MapBuilder builder((std::string(kSite) + "index.html").c_str());
    PAGE* home = builder.Page("index.html");
    builder.site->HomePage = home;
    home->bDynamic = 0;
    made.pages["index.html"] = home;
    for (const std::string& page : pages) made.pages[page] = builder.Child(page.c_str(), home);
    made.mapFile = builder.Media("other.vtl", home);
    // The window takes over the server and the site here, so the objects the test needs are
    // gathered before this line and the builder is not used after it.
    made.doc = NewMapWindow(std::move(builder.server), std::move(builder.site),
                            wxString::FromUTF8(title.c_str()));
    if (CFenwoldView* view = made.doc ? made.doc->FirstMapView() : nullptr) {
      made.tree = view->Tree();
      made.frame = dynamic_cast<wxMDIChildFrame*>(view->GetFrame());
    }
    return made;
  });
  EXPECT_NE(shown.frame, nullptr);
  EXPECT_TRUE(UiWaitFor([&] { return TheMainFrame()->GetActiveChild() == shown.frame; }));
  return shown;
}

MapObject* Selected(CMapTreeCtrl* tree) {
  return OnUi([tree]() -> MapObject* {
    const NodeItem item = tree->GetFirstSelected();
    const CNodeItemRecord* record = item ? tree->GetItemData(item) : nullptr;
    return record ? record->Object : nullptr;
  });
}

std::string Echo(const std::string& page, const char* mime) {
  return "\"" + std::string(kSite) + page + "\",\"" + mime + "\",\"\"";
}

// Sends the echoes over one conversation, in the order given. kOk means that the program took the
// echo, not that it acted on it: the case with synchronizing off gets kOk too.
void Poke(const std::vector<std::string>& echoes) {
  ipc::ClientConversation conversation;
  ASSERT_EQ(conversation.Connect("FENWOLD", "WWW_URLEcho", Soon()), ipc::Outcome::kOk);
  for (const std::string& echo : echoes) EXPECT_EQ(conversation.Poke(echo, Soon()), ipc::Outcome::kOk);
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so two missing files would compare equal.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A map file whose server domain is `domain`, with a home page.
void WriteMapFile(const std::string& path, const std::string& domain) {
  OnUi([&] {
    MapBuilder builder(("http://" + domain + "/index.html").c_str());
    // The opened map's window is titled with this domain, and DocumentTitled finds the document by
    // it, so each file in a test needs a domain of its own.
    builder.server->ServerDomain = builder.server->Pool.Intern(domain.c_str());
    builder.site->HomePage = builder.Page("index.html");
    EXPECT_EQ(builder.site->WriteMap(path.c_str(), 0, nullptr, nullptr), 0) << path;
    return 0;
  });
}

// The map document showing `domain` as its title, or null.
CFenwoldDoc* DocumentTitled(const std::string& domain) {
  return OnUi([&]() -> CFenwoldDoc* {
    for (wxDocument* document : App().DocManager()->GetDocumentsVector()) {
      // Documents of another type, and maps whose view or frame is not there yet, are passed over,
      // so callers can poll while a map opens.
      auto* map = dynamic_cast<CFenwoldDoc*>(document);
      CFenwoldView* view = map ? map->FirstMapView() : nullptr;
      if (view && view->GetFrame() && view->GetFrame()->GetLabel() == wxString::FromUTF8(domain.c_str()))
        return map;
    }
    return nullptr;
  });
}

class MapWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OnUi([] { return StartDdeServer(); }), 0);
    SetBrowserOptions("", 1);
  }
  void TearDown() override {
    SetBrowserOptions("", 1);
    OnUi([] {
      CloseEveryMapWindow();
      return 0;
    });
  }
};

TEST_F(MapWindows, AnEchoSelectsThePageInTheActiveMapOnly) {
  ShownMap behind = OpenMap("behind", {"a.html", "b.html", "c.html"});
  ShownMap active = OpenMap("active", {"a.html", "b.html", "c.html"});
  MapObject* behindBefore = Selected(behind.tree);

  Poke({Echo("a.html", "text/html")});
  EXPECT_TRUE(WaitFor([&] { return Selected(active.tree) == active.pages["a.html"]; }));
  EXPECT_EQ(Selected(behind.tree), behindBefore) << "the map behind followed";

  // The rows depend on their order, as each starts from the page the one before left selected. The
  // first poke selects a.html; the image leaves it; of b.html and c.html the later one, c.html,
  // stays; with synchronizing off a.html is ignored and c.html remains; the parser's location then
  // moves to b.html.
  struct Case {
    const char* name;
    std::vector<std::string> echoes;
    int synchronize;
    const char* selects;  // the page selected after it
  } cases[] = {
      {"an image", {Echo("b.html", "image/gif")}, 1, "a.html"},
      {"two echoes: the second", {Echo("b.html", "text/html"), Echo("c.html", "text/html")}, 1, "c.html"},
      {"synchronizing off", {Echo("a.html", "text/html")}, 0, "c.html"},
      {"the parser's location", {Echo("b.html", "internal/parser")}, 1, "b.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBrowserOptions("", c.synchronize);
    {
      // Every echo is queued before any of them runs.
      auto busy = OnUi([] { return std::make_shared<CBusyState>(true); });
      Poke(c.echoes);
      OnUi([&] {
        // Ends the busy state on the user-interface thread, which frees the queued echoes to run.
        busy.reset();
        return 0;
      });
    }
    EXPECT_TRUE(WaitFor([&] { return Selected(active.tree) == active.pages[c.selects]; }));
    // Where the expected page was selected already, as in the image row, the wait above is met at
    // once. Idle time and a second look catch an echo that acts late.
    LetIdleTimeCome();
    EXPECT_EQ(Selected(active.tree), active.pages[c.selects]) << "it did not stay";
    EXPECT_EQ(Selected(behind.tree), behindBefore) << "the map behind followed";
  }
  Screenshot(active.frame, "echoed");
}

TEST_F(MapWindows, AMapDocumentObjectOpensInTheProgramAFetchedCopyUntitled) {
  const std::string folder = PeerFolder() + "/launched-maps";
  fs::create_directories(folder);
  const std::string copy = folder + "/0001.vtl";
  WriteMapFile(copy, "fetched.example");
  ShownMap from = OpenMap("from", {});
  const size_t recent = OnUi([] { return App().DocManager()->GetHistoryFilesCount(); });

  // The object's copy, as a fetch leaves it; Launch Browser on it.
  OnUi([&] {
    // LocalPath is a bare pointer, so the text is kept in the site's pool and not in a string of
    // the test. With bLocal at 0 the file counts as a fetched copy; the 1 used further down makes
    // it a file of a local map.
    from.mapFile->LocalPath = from.doc->CommandSite()->Pool.Intern(copy.c_str());
    from.mapFile->bLocal = 0;
    // Makes the object the current one, which the menu command below then acts on.
    from.doc->SendHint(hint::kSetCurrent, from.mapFile);
    CMainFrame* frame = TheMainFrame();
    wxCommandEvent event(wxEVT_MENU, WxIdOf(cmd::kLaunchHelper0));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return 0;
  });
  CFenwoldDoc* opened = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (opened = DocumentTitled("fetched.example")) != nullptr; }))
      << "the map did not open, titled with its domain";
  EXPECT_TRUE(UiWaitFor([&] {
    CFenwoldView* view = opened->FirstMapView();
    return view && TheMainFrame()->GetActiveChild() == view->GetFrame();
  }));
  EXPECT_TRUE(OnUi([&] { return opened->GetFilename().empty(); })) << "it has no path";
  EXPECT_EQ(OnUi([] { return App().DocManager()->GetHistoryFilesCount(); }), recent)
      << "it went into the recent files";
  Screenshot(TheMainFrame(), "launched");

  // Save asks where (cancelled here): nothing is written over the copy.
  const std::string before = Bytes(copy);
  // No answer is queued, so the request is recorded and comes back cancelled.
  PathAnswers answers;
  OnUi([] {
    CMainFrame* frame = TheMainFrame();
    wxCommandEvent event(wxEVT_MENU, WxIdOf(cmd::kFileSave));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return 0;
  });
  ASSERT_EQ(answers.Requests().size(), 1u) << "Save did not ask for a place";
  EXPECT_EQ(answers.Requests()[0].kind, PathRequest::kSaveFile);
  EXPECT_EQ(Bytes(copy), before);

  // A file of a local map opens as itself.
  const std::string local = folder + "/local.vtl";
  WriteMapFile(local, "local.example");
  OnUi([&] {
    from.mapFile->LocalPath = from.doc->CommandSite()->Pool.Intern(local.c_str());
    from.mapFile->bLocal = 1;
    from.mapFile->OpenInBrowser(0);
    from.mapFile->LocalPath = nullptr;
    return 0;
  });
  CFenwoldDoc* own = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (own = DocumentTitled("local.example")) != nullptr; }));
  EXPECT_TRUE(OnUi([&] { return fs::path(own->GetFilename().utf8_string()) == fs::path(local); }));
}

TEST_F(MapWindows, ASecondStartsMapArrivingDuringASaveOpensAfterItAndTheFileIsUnchanged) {
  const std::string folder = PeerFolder() + "/saved-maps";
  fs::create_directories(folder);
  const std::string handed = folder + "/handed.vtl";
  WriteMapFile(handed, "handed.example");
  // A map big enough that its save pumps for a while.
  CFenwoldDoc* big = OnUi([] {
    MapBuilder builder((std::string(kSite) + "index.html").c_str());
    PAGE* home = builder.Page("index.html");
    builder.site->HomePage = home;
    home->bDynamic = 0;
    for (int i = 0; i < 30000; ++i) builder.Child(("p" + std::to_string(i) + ".html").c_str(), home);
    return NewMapWindow(std::move(builder.server), std::move(builder.site), "big");
  });
  ASSERT_NE(big, nullptr);
  const std::string quiet = folder + "/quiet.vtl", busy = folder + "/busy.vtl";
  const auto save = [big](const std::string& path) {
    return OnUi([&] { return big->OnSaveDocument(wxString::FromUTF8(path.c_str())); }, 60s);
  };
  // Written first, with nothing arriving meanwhile, as the yardstick for the disturbed save.
  ASSERT_TRUE(save(quiet));

  std::atomic<bool> saved{false};
  // Post returns without waiting for the save, which leaves this thread free to talk to the
  // program while it saves.
  Post([&] {
    big->OnSaveDocument(wxString::FromUTF8(busy.c_str()));
    saved = true;
  });
  // The program itself tests this condition, so it can see the busy state only if the save lets
  // other work in. A save that never pumped would be over, and its busy state gone, before the
  // first test.
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() != nullptr; })) << "the save did not pump";
  {
    ipc::ClientConversation conversation;
    ASSERT_EQ(conversation.Connect("FENWOLD", "OPEN", Soon()), ipc::Outcome::kOk);
    EXPECT_EQ(conversation.Request(handed, Soon()), ipc::Outcome::kOk);
  }
  // Read before the long wait below: the answer has to have come while the save still ran.
  EXPECT_FALSE(saved) << "answered only after the save";
  EXPECT_EQ(DocumentTitled("handed.example"), nullptr) << "opened inside the save";
  ASSERT_TRUE(WaitFor([&] { return saved.load(); }, 60s));
  EXPECT_TRUE(WaitFor([&] { return DocumentTitled("handed.example") != nullptr; }))
      << "not opened after the save";
  EXPECT_EQ(Bytes(busy), Bytes(quiet)) << "the save was disturbed";
  // At least one byte a page; it also rules out that two empty reads passed as equal.
  EXPECT_GT(Bytes(busy).size(), 30000u);
}

}  // namespace
