// Nothing closes under a long operation: for each operation that keeps the
// program busy (an item's fetch that waits, a new map's fetch, verifying
// links, publishing, a launch that waits for its browser, reading and
// saving a large map), each way a user or the desktop closes a map or the
// program (File Close, the map window's close, Close All, File Exit, the
// window manager's close of the main window, an open request of a second
// start) is refused while it runs and stops what can be stopped; no map
// window goes while the program is busy; what the operation made so far is
// intact; once it has ended the same close works (the request's map
// opens). Close All is edition 2's: its cases run in that edition only.
// Each case is a program run of its own.
#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/textctrl.h>

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <future>

#include "core/busy_state.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/save_filter.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "gui_app.h"
#include "http_test_server.h"
#include "launch/dde_service.h"
#include "launch_fixture.h"
#include "map_builder.h"
#include "map_windows.h"
#include "model/site.h"
#include "platform/local_socket.h"
#include "platform/program_start.h"
#include "core/settings.h"
#include "dialogs/newmap/create_map_dlg.h"
#include "dialogs/publish/publish_dlg.h"
#include "res/commands.h"
#include "scenario.h"
#include "scenario_support.h"
#include "scratch_folder.h"
#include "tree/map_tree_ctrl.h"

namespace {

using namespace gui;
using namespace doctest;

// A map of `pages` analysed pages under its home page, each with an image.
std::unique_ptr<MapBuilder> LargeMap(const std::string& site, int pages) {
  auto builder = std::make_unique<MapBuilder>((site + "/index.html").c_str());
  PAGE* home = builder->Page((site + "/index.html").c_str());
  home->bDynamic = 0;
  builder->site->HomePage = home;
  for (int i = 0; i < pages; ++i) {
    PAGE* page = builder->Child((site + "/p" + std::to_string(i) + ".html").c_str(), home);
    page->bDynamic = 0;
    builder->Image((site + "/i" + std::to_string(i) + ".gif").c_str(), page);
  }
  return builder;
}

constexpr int kLargePages = 60000;
// Far longer than a case lasts: such an answer comes only when the
// operation waits for it to the end.
constexpr int kHeldMs = 20000;

struct CloseCase;

// One long operation: made ready (a map window, files), started, and what
// must hold once it has ended.
struct Operation {
  const char* name;
  std::function<void(CloseCase&)> prepare;
  std::function<void(CloseCase&)> start;
  std::function<void(CloseCase&)> checkAfter;
  bool hasMapWindow = true;  // a map window is there while it runs
  bool held = true;          // it ends only when it is stopped
  bool grabsInput = false;   // it runs under a modal dialog that holds the input
};

struct CloseCase {
  ScratchFolder folder{"close-table"};
  DialogDriver* dialogs = nullptr;
  std::unique_ptr<HttpTestServer> server;
  // A browser this test started, reaped at the end (after the fake
  // browser's own end has stopped it).
  struct StartedBrowser {
    pid_t pid = -1;
    ~StartedBrowser() {
      if (pid <= 0) return;
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  } startedBrowser;
  std::unique_ptr<launchtest::FakeBrowser> browser;
  std::string path;
  std::string oldBytes;
  std::string copyPath;   // a published copy
  std::string otherMap;   // the map an open request asks for
  CFenwoldDoc* doc = nullptr;
  PAGE* slowPage = nullptr;
  std::vector<std::string> rowsBefore;
  std::future<bool> request;  // the open request's answer
};

// The map windows other than that of the map an open request asks for.
int OperationWindows(const CloseCase& c) {
  return OnUi([&] {
    int count = 0;
    for (CFenwoldDoc* doc : Documents())
      if (doc->FirstMapView() &&
          (c.otherMap.empty() || std::string(doc->GetFilename().utf8_str()) != c.otherMap))
        ++count;
    return count;
  });
}

// The document that holds the map file `path`, or null.
CFenwoldDoc* DocumentOfFile(const std::string& path) {
  return OnUi([&]() -> CFenwoldDoc* {
    for (CFenwoldDoc* doc : Documents())
      if (std::string(doc->GetFilename().utf8_str()) == path) return doc;
    return nullptr;
  });
}

size_t PageCount(SITE* map) {
  size_t pages = 0;
  for (PAGE* page : map->Pages) pages += page != nullptr;
  return pages;
}

// A page whose answer comes far later than the test takes: its item is
// expanded, which fetches it under a busy state.
void PrepareSlowFetch(CloseCase& c) {
  c.server = std::make_unique<HttpTestServer>();
  TestRoute slow;
  slow.body = "<html><body><a href=\"late.html\">late</a></body></html>";
  slow.delayMs = kHeldMs;
  c.server->Route("/slow.html", slow);
  const std::string site = c.server->Url("");
  c.doc = OnUi([&] {
    MapBuilder b((site + "/index.html").c_str());
    PAGE* home = b.Page((site + "/index.html").c_str());
    home->bDynamic = 0;
    b.site->HomePage = home;
    c.slowPage = b.Child((site + "/slow.html").c_str(), home);  // not analysed yet
    b.Child((site + "/other.html").c_str(), home)->bDynamic = 0;
    return NewMapWindow(std::move(b.server), std::move(b.site), "slow.example");
  });
  ASSERT_NE(c.doc, nullptr);
  Activate(c.doc);
  RunCommand(cmd::kExpandAll);
  c.rowsBefore = Rows(TreeOf(c.doc));
}

void WriteLargeMap(CloseCase& c) {
  c.path = c.folder.Path() + "/large.vtl";
  OnUi([&] {
    auto builder = LargeMap("http://large.example.com", kLargePages);
    PrepareForSave(CurrentSaveFilter());
    EXPECT_EQ(builder->site->WriteMap(c.path.c_str(), 0, nullptr, nullptr), 0);
    return 0;
  });
  c.oldBytes = FileBytes(c.path);
  ASSERT_FALSE(c.oldBytes.empty());
}

void OpenLargeMap(CloseCase& c) {
  ASSERT_NO_FATAL_FAILURE(WriteLargeMap(c));
  c.doc = OpenByCommand(c.path);
  ASSERT_NE(c.doc, nullptr);
}

// The served site of a map window: its home page links to a page held
// far longer than the test lasts and to one that answers at once.
void PrepareHeldSite(CloseCase& c) {
  c.server = std::make_unique<HttpTestServer>();
  TestRoute home;
  home.body = "<html><body><a href=\"slow.html\">Slow</a> <a href=\"other.html\">Other</a></body></html>";
  c.server->Route("/index.html", home);
  TestRoute slow;
  slow.body = "<html><body>late</body></html>";
  slow.delayMs = kHeldMs;
  c.server->Route("/slow.html", slow);
  TestRoute other;
  other.body = "<html><body>other</body></html>";
  c.server->Route("/other.html", other);
  c.doc = NewMapOf(c.server->Url("/index.html"));
  ASSERT_NE(c.doc, nullptr);
  RunCommand(cmd::kExpandAll);
  c.rowsBefore = Rows(TreeOf(c.doc));
}

bool Asked(HttpTestServer& server, const std::string& path) {
  for (const auto& request : server.Requests())
    if (request.target == path) return true;
  return false;
}

const Operation kOperations[] = {
    {"fetch", PrepareSlowFetch,
     [](CloseCase& c) {
       // A click on the page's button, as the user opens it.
       const wxPoint button = scenario::ButtonOfObject(TreeOf(c.doc), c.slowPage);
       ASSERT_NE(button, wxPoint(-1, -1)) << "no item shows the slow page";
       ClickAt(button);
       ASSERT_TRUE(WaitFor([&] { return !c.server->Requests().empty(); })) << "the page was not asked for";
     },
     [](CloseCase& c) {
       // The fetch was given up: the map and its other items are as they were.
       EXPECT_EQ(OperationWindows(c), 1);
       EXPECT_EQ(Rows(TreeOf(c.doc)), c.rowsBefore);
     }},
    {"read", WriteLargeMap,
     [](CloseCase& c) {
       PathAnswers* paths = new PathAnswers;  // lives until the open has asked
       paths->Queue(wxString::FromUTF8(c.path.c_str()));
       ASSERT_TRUE(Command(cmd::kFileOpen));
       ASSERT_TRUE(WaitFor([&] { return !paths->Requests().empty(); }));
       delete paths;
     },
     [](CloseCase& c) {
       // A read is not stopped: the whole map is shown, the file untouched,
       // the meter has gone and the prompt says Ready.
       EXPECT_EQ(OperationWindows(c), 1);
       CFenwoldDoc* doc = DocumentOfFile(c.path);
       ASSERT_NE(doc, nullptr);
       EXPECT_EQ(OnUi([&] { return PageCount(doc->Map()); }), size_t(kLargePages + 1));
       EXPECT_EQ(FileBytes(c.path), c.oldBytes);
       EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
     },
     true, false},
    {"save",
     [](CloseCase& c) {
       ASSERT_NO_FATAL_FAILURE(OpenLargeMap(c));
       OnUi([&] {
         c.doc->Modify(true);
         return 0;
       });
     },
     [](CloseCase&) { ASSERT_TRUE(Command(cmd::kFileSave)); },
     [](CloseCase& c) {
       // A save is not stopped: the new file is whole (the same map), the
       // map unmodified, the meter gone.
       EXPECT_EQ(OperationWindows(c), 1);
       EXPECT_FALSE(OnUi([&] { return c.doc->IsModified(); }));
       EXPECT_EQ(FileBytes(c.path), c.oldBytes);
       EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
     },
     true, false},
    {"newmap",
     [](CloseCase& c) {
       c.server = std::make_unique<HttpTestServer>();
       TestRoute held;
       held.body = "<html><body>late</body></html>";
       held.delayMs = kHeldMs;
       c.server->Route("/", held);
     },
     [](CloseCase& c) {
       // The New Map dialog with the site's address, then its modeless
       // progress while the home page is held.
       c.dialogs->Expect("", "New Map");
       ASSERT_TRUE(Command(cmd::kNewMapFromUrl));
       wxDialog* dialog = c.dialogs->WaitForDialog("", "New Map");
       ASSERT_NE(dialog, nullptr);
       TypeInto(dialog, newmapdlg::kUrl, c.server->Url("/"));
       PressKey(WXK_RETURN);
       ASSERT_TRUE(WaitFor([&] { return Asked(*c.server, "/"); })) << "the home page was not asked for";
     },
     [](CloseCase& c) {
       // The new map was given up: no map window, no dialog left.
       EXPECT_EQ(OperationWindows(c), 0);
       EXPECT_TRUE(c.dialogs->WaitUntilNoDialog());
     },
     false, true, false},
    {"verify", PrepareHeldSite,
     [](CloseCase& c) {
       OnUi([] {
         SetOption(kOptVerifyOnsiteLinks, kOptInt, 1);
         return 0;
       });
       c.dialogs->Expect("", "Verify Links");
       c.dialogs->Expect("", "Verifying Links...");
       ASSERT_TRUE(Command(cmd::kVerifyLinks));
       ASSERT_NE(c.dialogs->WaitForDialog("", "Verify Links"), nullptr);
       PressKey(WXK_RETURN);  // Verify
       ASSERT_TRUE(WaitFor([&] { return Asked(*c.server, "/slow.html"); })) << "the held page was not asked for";
     },
     [](CloseCase& c) {
       // The run was given up: the map window and its items stay.
       EXPECT_TRUE(c.dialogs->WaitUntilNoDialog());
       EXPECT_EQ(OperationWindows(c), 1);
       EXPECT_EQ(Rows(TreeOf(c.doc)), c.rowsBefore);
     },
     true, true, true},
    {"publish", OpenLargeMap,
     [](CloseCase& c) {
       c.copyPath = c.folder.Path() + "/published.vtl";
       c.dialogs->Expect("", "Publish");
       ASSERT_TRUE(Command(cmd::kPublish));
       wxDialog* dialog = c.dialogs->WaitForDialog("", "Publish");
       ASSERT_NE(dialog, nullptr);
       OnUi([&] {
         static_cast<wxTextCtrl*>(dialog->FindWindow(CPublishDlg::kPath))
             ->SetValue(wxString::FromUTF8(c.copyPath.c_str()));
         return 0;
       });
       PressButton(dialog, wxID_OK);
     },
     [](CloseCase& c) {
       // A write is not stopped: the copy is whole, the map unmodified.
       EXPECT_TRUE(c.dialogs->WaitUntilNoDialog());
       EXPECT_EQ(OperationWindows(c), 1);
       EXPECT_FALSE(OnUi([&] { return c.doc->IsModified(); }));
       EXPECT_EQ(OnUi([&] {
                   SITE copy;
                   const int read = copy.ReadMap(c.copyPath.c_str(), nullptr, nullptr);
                   const std::unique_ptr<SERVER> server(copy.Server);  // the reader's, the caller's to free
                   return read == 0 ? PageCount(&copy) : size_t(0);
                 }),
                 size_t(kLargePages + 1));
       EXPECT_EQ(FileBytes(c.path), c.oldBytes);
       EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
     },
     true, false, true},
    {"launch",
     [](CloseCase& c) {
       ASSERT_NO_FATAL_FAILURE(PrepareHeldSite(c));
       // A browser that never answers the open request.
       c.browser = std::make_unique<launchtest::FakeBrowser>("hungbrowser");
       launchtest::SetBrowserOptions(c.browser->Path(), 0);
       // Running already, so that the launch meets it at once however long
       // a loaded machine takes to start a program.
       c.startedBrowser.pid = StartProgram({c.browser->Path()}).pid;
       ASSERT_GT(c.startedBrowser.pid, 0);
       const std::string socket = ipc::ServiceSocketPath("hungbrowser");
       ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(socket); })) << "the browser did not start";
       SelectByClick(TreeOf(c.doc), OnUi([&] { return static_cast<MapObject*>(c.doc->Map()->HomePage); }));
       ASSERT_TRUE(gui::Enabled(cmd::kLaunchHelper0));
     },
     [](CloseCase& c) {
       ASSERT_TRUE(Command(cmd::kLaunchHelper0));
       ASSERT_TRUE(WaitFor([&] {
         for (const std::string& line : c.browser->Conversation())
           if (line.rfind("request WWW_OpenURL", 0) == 0) return true;
         return false;
       })) << "the browser was not asked";
     },
     [](CloseCase& c) {
       // The wait was given up: the map window and its items stay.
       EXPECT_EQ(OperationWindows(c), 1);
       EXPECT_EQ(Rows(TreeOf(c.doc)), c.rowsBefore);
     }},
};

// One way to close. `endsProgram`: the program ends once the close works.
// `stops`: whether it stops the operation it meets; a close that does not
// waits for the operation to end.
struct ClosePath {
  const char* name;
  std::function<void(CloseCase&)> close;
  bool endsProgram;
  std::function<bool(const Operation&)> stops;
  // What the close gives once the program is idle again (the request's
  // map); none: the close is given again and works.
  std::function<void(CloseCase&)> afterwards;
};

void SendCommandNow(int command) {
  OnUi([command] {
    wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
    event.SetEventObject(TheMainFrame());
    TheMainFrame()->ProcessWindowEvent(event);
    return 0;
  });
}

// A small map on disk for an open request, written before the operation.
void WriteOtherMap(CloseCase& c) {
  c.otherMap = c.folder.Path() + "/other.vtl";
  OnUi([&] {
    auto builder = LargeMap("http://other.example.com", 3);
    PrepareForSave(CurrentSaveFilter());
    EXPECT_EQ(builder->site->WriteMap(c.otherMap.c_str(), 0, nullptr, nullptr), 0);
    return 0;
  });
}

bool Always(const Operation&) { return true; }
bool Never(const Operation&) { return false; }

const ClosePath kClosePaths[] = {
    {"FileClose", [](CloseCase&) { SendCommandNow(cmd::kFileClose); }, false, Always, nullptr},
    {"MapWindowClose",
     [](CloseCase&) {
       OnUi([] {
         if (wxMDIChildFrame* child = TheMainFrame()->GetActiveChild()) child->Close();
         return 0;
       });
     },
     false, Always, nullptr},
    {"CloseAll", [](CloseCase&) { SendCommandNow(cmd::kCloseAll); }, false, Always, nullptr},
    {"FileExit", [](CloseCase&) { SendCommandNow(cmd::kExit); }, true, Always, nullptr},
    // GTK does not deliver the window manager's close of the main window
    // while a modal dialog holds the input: nothing closes, and the
    // operation goes on until its user stops it.
    {"WindowManagerClose",
     [](CloseCase&) { X().Close(XWindowOf(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }))); },
     true, [](const Operation& operation) { return !operation.grabsInput; }, nullptr},
    {"OpenRequest",
     [](CloseCase& c) {
       // As a second start asks: the local service's client, from another
       // thread than the program's.
       const std::string path = c.otherMap;
       c.request = std::async(std::launch::async, [path] { return SendOpenToRunningInstance(path); });
     },
     false, Never,
     [](CloseCase& c) {
       ASSERT_TRUE(c.request.valid());
       EXPECT_TRUE(c.request.get()) << "the running copy did not take the request";
       ASSERT_TRUE(UiWaitFor([&] {
         CFenwoldDoc* doc = ActiveFenwoldDoc();
         return doc && std::string(doc->GetFilename().utf8_str()) == c.otherMap;
       })) << "the requested map did not open";
       EXPECT_TRUE(OnUi([] {
         CFenwoldDoc* doc = ActiveFenwoldDoc();
         return doc->GetTitle() == wxString::FromUTF8(doc->Map()->Server->ServerDomain);
       })) << "a map opened by request is titled with its domain";
     }},
};

constexpr int kCloseAllPath = 2;
constexpr int kMapWindowClosePath = 1;
constexpr int kOpenRequestPath = 5;

// Counts the map windows and main windows that are destroyed while a busy
// state is active, from the moment it is made.
struct ClosesWhileBusy {
  std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);
  void Watch() {
    auto seen = count;
    OnUi([seen] {
      std::vector<wxWindow*> windows{TheMainFrame()};
      for (wxWindow* child : TheMainFrame()->MdiClient()->GetChildren()) windows.push_back(child);
      for (wxWindow* window : windows) {
        window->Bind(wxEVT_DESTROY, [seen, window](wxWindowDestroyEvent& event) {
          if (event.GetEventObject() == window && CBusyState::Active()) ++*seen;
          event.Skip();
        });
      }
      return 0;
    });
  }
};

using CaseParam = std::tuple<int, int>;

class CloseTable : public ::testing::TestWithParam<CaseParam> {};

TEST_P(CloseTable, NoDocumentClosesUnderTheOperationAndTheCloseWorksAfterIt) {
  const Operation& operation = kOperations[std::get<0>(GetParam())];
  const ClosePath& path = kClosePaths[std::get<1>(GetParam())];
  if (std::get<1>(GetParam()) == kCloseAllPath && App().Edition() != 2)
    GTEST_SKIP() << "Close All is offered in edition 2 only";
  CloseCase c;
  DialogDriver dialogs;
  c.dialogs = &dialogs;
  if (std::get<1>(GetParam()) == kOpenRequestPath) {
    ASSERT_TRUE(OnUi([] { return DdeServerRunning(); })) << "the program serves no open requests";
    WriteOtherMap(c);
  }
  ASSERT_NO_FATAL_FAILURE(operation.prepare(c));
  const int windowsBefore = MapWindowCount();

  ASSERT_NO_FATAL_FAILURE(operation.start(c));
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() != nullptr; }))
      << operation.name << " did not keep the program busy";
  ClosesWhileBusy closes;
  closes.Watch();
  // File Open's window exists from the start of the read.
  EXPECT_GE(MapWindowCount(), windowsBefore);
  path.close(c);
  if (!path.stops(operation)) {
    // The close waits: the program took it (a request is answered at
    // once), the operation goes on and nothing opened; the user then
    // stops it with Escape.
    if (c.request.valid()) {
      ASSERT_EQ(c.request.wait_for(std::chrono::seconds(10)), std::future_status::ready)
          << "the request was not answered while the program was busy";
      EXPECT_FALSE(OnUi([&] { return CBusyState::Active() && DocumentOfFile(c.otherMap); }))
          << "the requested map opened while the program was busy";
    }
    if (operation.held) {
      OnUi([] { return 0; });  // what the close sent has been taken
      EXPECT_TRUE(OnUi([] { return CBusyState::Active() != nullptr; }))
          << path.name << " stopped " << operation.name;
      PressKey(WXK_ESCAPE);
    }
  }
  // The refused close stopped the operation; until it has ended nothing
  // closed and the program runs.
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }, std::chrono::seconds(15)))
      << "the close did not stop " << operation.name;
  EXPECT_EQ(closes.count->load(), 0) << "a window closed while the program was busy";
  EXPECT_FALSE(ProgramHasEnded());
  EXPECT_TRUE(OnUi([] { return TheMainFrame() != nullptr && !TheMainFrame()->IsBeingDeleted(); }));
  StepShot(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }), 90,
           std::string("close-") + operation.name + "-" + path.name);
  operation.checkAfter(c);

  if (path.afterwards) {
    path.afterwards(c);
    return;
  }
  // Afterwards the same close works (a map still modified asks, No).
  const bool modified = OnUi([] {
    CFenwoldDoc* doc = ActiveFenwoldDoc();
    return doc && doc->IsModified();
  });
  if (modified) dialogs.ExpectMessage(wxID_NO);
  const bool anyWindow = MapWindowCount() > 0;
  path.close(c);
  if (path.endsProgram) {
    const std::optional<int> status = WaitForProgramEnd();
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 0);
  } else if (anyWindow) {
    EXPECT_TRUE(UiWaitFor([] { return TheMainFrame()->GetActiveChild() == nullptr; }));
  }
}

std::string CaseName(const ::testing::TestParamInfo<CaseParam>& param) {
  return std::string(kOperations[std::get<0>(param.param)].name) + "_" +
         kClosePaths[std::get<1>(param.param)].name;
}

// Every operation against every close path that it has: the map window's
// close needs a map window.
std::vector<CaseParam> Cases() {
  std::vector<CaseParam> cases;
  for (int o = 0; o < int(std::size(kOperations)); ++o)
    for (int p = 0; p < int(std::size(kClosePaths)); ++p)
      if (kOperations[o].hasMapWindow || p != kMapWindowClosePath) cases.emplace_back(o, p);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Closes, CloseTable, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
