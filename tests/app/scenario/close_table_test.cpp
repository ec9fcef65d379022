// Nothing closes under a long operation: for each operation that keeps the
// program busy (a fetch that waits, reading and saving a large map), each
// way a user or the desktop closes a map or the program (File Close, the
// map window's close, File Exit, the window manager's close of the main
// window) is refused while it runs and stops what can be stopped; what the
// operation made so far is intact; once it has ended the same close works.
// Each case is a program run of its own.
#include <gtest/gtest.h>
#include <wx/docmdi.h>

#include <filesystem>

#include "core/busy_state.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "document/save_filter.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "http_test_server.h"
#include "map_builder.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"
#include "scenario.h"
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

// One long operation: made ready (a map window, files), started, and what
// must hold once it has ended.
struct Operation {
  const char* name;
  std::function<void(struct CloseCase&)> prepare;
  std::function<void(struct CloseCase&)> start;
  std::function<void(struct CloseCase&)> checkAfter;
};

struct CloseCase {
  ScratchFolder folder{"close-table"};
  std::unique_ptr<HttpTestServer> server;
  std::string path;
  std::string oldBytes;
  CFenwoldDoc* doc = nullptr;
  PAGE* slowPage = nullptr;
  std::vector<std::string> rowsBefore;
};

// A page whose answer comes far later than the test takes: its item is
// expanded, which fetches it under a busy state.
void PrepareSlowFetch(CloseCase& c) {
  c.server = std::make_unique<HttpTestServer>();
  TestRoute slow;
  slow.body = "<html><body><a href=\"late.html\">late</a></body></html>";
  slow.delayMs = 20000;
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

const Operation kOperations[] = {
    {"fetch", PrepareSlowFetch,
     [](CloseCase& c) {
       // A click on the page's button, as the user opens it.
       CMapTreeCtrl* tree = TreeOf(c.doc);
       const auto buttonPoint = [&] {
        return OnUi([&] {
         tree->Update();
         for (int i = 0; i < tree->RowCount(); ++i) {
           const NodeItem item = tree->ItemAtRow(i);
           const CNodeItemRecord* record = tree->GetItemData(item);
           if (!record || (record->Object != c.slowPage && record->EntryObject != c.slowPage)) continue;
           tree->EnsureVisible(item);
           const wxRect rect = tree->ButtonRect(item);
           if (rect.IsEmpty()) return wxPoint(-1, -1);
           return tree->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
         }
         return wxPoint(-1, -1);
        });
       };
       // Where it stays once the window has its place on the screen.
       ASSERT_TRUE(UiWaitFor([tree] { return tree->IsShownOnScreen(); }));
       wxPoint button = buttonPoint();
       ASSERT_TRUE(WaitFor([&] {
         const wxPoint again = buttonPoint();
         const bool steady = again == button && again != wxPoint(-1, -1);
         button = again;
         return steady;
       }));
       ASSERT_NE(button, wxPoint(-1, -1)) << "no item shows the slow page";
       ClickAt(button);
       ASSERT_TRUE(WaitFor([&] { return !c.server->Requests().empty(); })) << "the page was not asked for";
     },
     [](CloseCase& c) {
       // The fetch was given up: the map and its other items are as they were.
       EXPECT_EQ(MapWindowCount(), 1);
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
       EXPECT_EQ(MapWindowCount(), 1);
       EXPECT_EQ(OnUi([] {
                   size_t pages = 0;
                   if (CFenwoldDoc* doc = ActiveFenwoldDoc())
                     for (PAGE* page : doc->Map()->Pages) pages += page != nullptr;
                   return pages;
                 }),
                 size_t(kLargePages + 1));
       EXPECT_EQ(FileBytes(c.path), c.oldBytes);
       EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
     }},
    {"save",
     [](CloseCase& c) {
       WriteLargeMap(c);
       c.doc = OpenByCommand(c.path);
       ASSERT_NE(c.doc, nullptr);
       OnUi([&] {
         c.doc->Modify(true);
         return 0;
       });
     },
     [](CloseCase&) { ASSERT_TRUE(Command(cmd::kFileSave)); },
     [](CloseCase& c) {
       // A save is not stopped: the new file is whole (the same map), the
       // map unmodified, the meter gone.
       EXPECT_EQ(MapWindowCount(), 1);
       EXPECT_FALSE(OnUi([&] { return c.doc->IsModified(); }));
       EXPECT_EQ(FileBytes(c.path), c.oldBytes);
       EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << StatusText().utf8_str();
     }},
};

// One way to close. `endsProgram`: the program ends once the close works.
struct ClosePath {
  const char* name;
  std::function<void()> close;
  bool endsProgram;
};

void SendCommandNow(int command) {
  OnUi([command] {
    wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
    event.SetEventObject(TheMainFrame());
    TheMainFrame()->ProcessWindowEvent(event);
    return 0;
  });
}

const ClosePath kClosePaths[] = {
    {"FileClose", [] { SendCommandNow(cmd::kFileClose); }, false},
    {"MapWindowClose",
     [] {
       OnUi([] {
         if (wxMDIChildFrame* child = TheMainFrame()->GetActiveChild()) child->Close();
         return 0;
       });
     },
     false},
    {"FileExit", [] { SendCommandNow(cmd::kExit); }, true},
    {"WindowManagerClose",
     [] { X().Close(XWindowOf(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }))); },
     true},
};

class CloseTable : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CloseTable, NoDocumentClosesUnderTheOperationAndTheCloseWorksAfterIt) {
  const Operation& operation = kOperations[std::get<0>(GetParam())];
  const ClosePath& path = kClosePaths[std::get<1>(GetParam())];
  CloseCase c;
  ASSERT_NO_FATAL_FAILURE(operation.prepare(c));
  const int windowsBefore = MapWindowCount();
  DialogDriver dialogs;

  ASSERT_NO_FATAL_FAILURE(operation.start(c));
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() != nullptr; }))
      << operation.name << " did not keep the program busy";
  // File Open's window exists from the start of the read.
  const int windowsDuring = MapWindowCount();
  EXPECT_GE(windowsDuring, windowsBefore);
  path.close();
  // The refused close stopped the operation; until it has ended nothing
  // closed and the program runs.
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() == nullptr; }, std::chrono::seconds(15)))
      << "the close did not stop " << operation.name;
  EXPECT_FALSE(ProgramHasEnded());
  EXPECT_TRUE(OnUi([] { return TheMainFrame() != nullptr && !TheMainFrame()->IsBeingDeleted(); }));
  StepShot(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }), 90,
           std::string("close-") + operation.name + "-" + path.name);
  operation.checkAfter(c);

  // Afterwards the same close works (a map still modified asks, No).
  const bool modified = OnUi([] {
    CFenwoldDoc* doc = ActiveFenwoldDoc();
    return doc && doc->IsModified();
  });
  if (modified) dialogs.ExpectMessage(wxID_NO);
  const bool anyWindow = MapWindowCount() > 0;
  path.close();
  if (path.endsProgram) {
    const std::optional<int> status = WaitForProgramEnd();
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_EQ(*status, 0);
  } else if (anyWindow) {
    EXPECT_TRUE(UiWaitFor([] { return TheMainFrame()->GetActiveChild() == nullptr; }));
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& param) {
  return std::string(kOperations[std::get<0>(param.param)].name) + "_" +
         kClosePaths[std::get<1>(param.param)].name;
}

INSTANTIATE_TEST_SUITE_P(
    Closes, CloseTable,
    ::testing::Combine(::testing::Range(0, int(std::size(kOperations))),
                       ::testing::Range(0, int(std::size(kClosePaths)))),
    CaseName);

}  // namespace
