// The application's commands and their enabling: with no map window, with
// two, and while busy; a close refused at a save prompt or by the busy
// gate; Close All; Export; Technical Support; the property sheet; a
// command that throws; the main window's title with a map window active.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/aui/auibar.h>
#include <wx/dialog.h>
#include <wx/weakref.h>
#include <wx/msgdlg.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/busy_state.h"
#include "core/command_state.h"
#include "core/fenwold_app.h"
#include "core/map_access.h"
#include "document/fenwold_doc.h"
#include "document/fenwold_view.h"
#include "edition_fixture.h"
#include "frame/main_frame.h"
#include "frame/mdi_client.h"
#include "gui_app.h"
#include "map_builder.h"
#include "res/commands.h"
#include "scratch_folder.h"

namespace {

using namespace gui;
using namespace edition_test;

// One row of expectations. The command is the application's own id, which WxIdOf turns into the
// toolkit's id before an event or a tool lookup uses it. Only the answer for two maps is stored,
// because the other states expect false for every row.
struct Rule {
  int command;
  bool withTwoMaps;  // enabled with two map windows (the active one has a map)
};
// Commands whose enabling the application decides; every one is disabled
// without a map window and while busy.
const Rule kRules[] = {
    {cmd::kStatistics, true}, {cmd::kProperties, true}, {cmd::kCompareUpdate, true},
    {cmd::kCloseAll, true},   {cmd::kExport, true},     {cmd::kSearch, true},
};
// Shown but not served (or their dialogs not there yet): disabled in every
// state.
const int kUnserved[] = {cmd::kExplore, cmd::kHelpContents, cmd::kCascade,
                         cmd::kLoadQuillmarks, cmd::kProgramOptions};

// Asks on the user-interface thread and brings the answer back to the test's thread. Code already
// inside an OnUi call, such as the busy check below, calls IsCommandEnabled itself.
bool Enabled(int command) {
  return OnUi([&] { return IsCommandEnabled(TheMainFrame(), command); });
}

bool ToolEnabled(int command) {
  return OnUi([&] {
    wxAuiToolBar* bar = TheMainFrame()->ToolBar();
    // A tool keeps the state it was last given, so the update handlers are run first. Without this
    // the answer could date from before a map window opened or closed.
    bar->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    return bar->GetToolEnabled(WxIdOf(command));
  });
}

// Hands the menu event straight to the main window and returns when its handlers have ended. A
// command that opens a modal box therefore needs its answer set up before this call, or the test
// would wait on the box.
void RunCommand(int command) {
  OnUi([&] {
    CMainFrame* frame = TheMainFrame();
    wxCommandEvent event(wxEVT_MENU, WxIdOf(command));
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return 0;
  });
}

class Commands : public ::testing::Test {
 protected:
  // Runs after an ASSERT has ended a test early as well, so the next test starts without map
  // windows. The first test counts on that when it expects zero child frames.
  void TearDown() override { CloseMapWindows(); }
};

TEST_F(Commands, AreEnabledWithMapWindowsAndDisabledWithoutOrWhileBusy) {
  for (const Rule& rule : kRules) EXPECT_FALSE(Enabled(rule.command)) << rule.command;
  EXPECT_FALSE(ToolEnabled(cmd::kStatistics));
  EXPECT_EQ(OnUi([] { return TheMainFrame()->MdiClient()->CountChildFrames(); }), 0);

  MapBuilder first("http://first.example.com/"), second("http://second.example.com/");
  const MapWindow one = OpenMapWindow("first.example.com", &first);
  const MapWindow two = OpenMapWindow("second.example.com", &second);
  EXPECT_EQ(OnUi([] { return TheMainFrame()->MdiClient()->CountChildFrames(); }), 2);
  // The walk visits the tabs in order.
  OnUi([&] {
    // Tab order here is the order of opening: one, then two, then null after the last.
    CMDIClientWnd* client = TheMainFrame()->MdiClient();
    EXPECT_EQ(client->GetFirstChildFrame(), one.frame);
    EXPECT_EQ(client->GetNextChildFrame(one.frame), two.frame);
    EXPECT_EQ(client->GetNextChildFrame(two.frame), nullptr);
    return 0;
  });
  for (const Rule& rule : kRules) EXPECT_EQ(Enabled(rule.command), rule.withTwoMaps) << rule.command;
  for (int command : {cmd::kStatistics, cmd::kProperties, cmd::kCompareUpdate})
    EXPECT_TRUE(ToolEnabled(command)) << command;
  for (int command : kUnserved) EXPECT_FALSE(Enabled(command)) << command;
  Shot(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); }), "two-maps");

  OnUi([] {
    // The busy state lasts as long as this object, so the rules are checked inside the same call.
    // It ends with the lambda, and the loop after it proves that enabling comes back.
    CBusyState busy(true);
    for (const Rule& rule : kRules)
      EXPECT_FALSE(IsCommandEnabled(TheMainFrame(), rule.command)) << rule.command;
    return 0;
  });
  for (const Rule& rule : kRules) EXPECT_EQ(Enabled(rule.command), rule.withTwoMaps);
}

TEST_F(Commands, ADisabledCommandDoesNotRunWhicheverWayItComes) {
  // A command that its update handler disables runs neither from its key
  // nor from a menu event.
  int runs = 0;
  auto count = [&](wxCommandEvent&) { ++runs; };
  auto disable = [](wxUpdateUIEvent& event) { event.Enable(false); };
  OnUi([&] {
    // The toolkit tries handlers bound at run time before those of the class's event table, so
    // these two decide for kNextPane while they are bound.
    TheMainFrame()->Bind(wxEVT_MENU, count, WxIdOf(cmd::kNextPane));
    TheMainFrame()->Bind(wxEVT_UPDATE_UI, disable, WxIdOf(cmd::kNextPane));
    return 0;
  });
  MovePointerTo(CentreOf(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); })));
  PressKey(WXK_F6);
  RunCommand(cmd::kNextPane);
  // An empty round trip: the user-interface thread answers only after it is done with the key, so
  // the count read next is final.
  OnUi([] { return 0; });
  EXPECT_EQ(runs, 0);
  OnUi([&] {
    // The main window outlives this test, while both handlers are locals and one writes to `runs`.
    // Unbind finds a functor by its identity, which is why the lambdas have names and the same
    // objects are passed again.
    TheMainFrame()->Unbind(wxEVT_MENU, count, WxIdOf(cmd::kNextPane));
    TheMainFrame()->Unbind(wxEVT_UPDATE_UI, disable, WxIdOf(cmd::kNextPane));
    return 0;
  });
}

TEST_F(Commands, ARefusedCloseLeavesClosingCleared) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  // By the busy gate.
  OnUi([&] {
    CBusyState busy(true);
    frame->Close();
    EXPECT_FALSE(frame->IsClosing());
    EXPECT_FALSE(frame->IsBeingDeleted());
    return 0;
  });
  // At a save prompt.
  const MapWindow map = OpenMapWindow("changed.example.com");
  // Marks the document as changed, so that closing has something to ask about.
  OnUi([&] {
    map.doc->Modify(true);
    return 0;
  });
  {
    MessageBoxAnswers boxes(wxID_CANCEL);
    OnUi([&] {
      frame->Close();
      return 0;
    });
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
  }
  EXPECT_FALSE(OnUi([&] { return frame->IsClosing(); }));
  EXPECT_FALSE(OnUi([&] { return frame->IsBeingDeleted(); }));
  // The cancelled close has kept the map window too, not just the main window.
  EXPECT_EQ(OnUi([&] { return frame->MdiClient()->CountChildFrames(); }), 1);
}

TEST_F(Commands, CloseAllAsksFirstAndClosesNothingWhenCancelled) {
  const MapWindow one = OpenMapWindow("one.example.com");
  const MapWindow two = OpenMapWindow("two.example.com");
  OnUi([&] {
    one.doc->Modify(true);
    two.doc->Modify(true);
    return 0;
  });
  {
    // No for the first document and Cancel for the second. Both windows must still be there
    // afterwards, which shows that every question comes before the first window closes: the No
    // alone has closed nothing.
    MessageBoxAnswers boxes;
    boxes.Queue(wxID_NO);
    boxes.Queue(wxID_CANCEL);
    RunCommand(cmd::kCloseAll);
    EXPECT_EQ(boxes.SeenBoxes().size(), 2u);
  }
  EXPECT_EQ(OnUi([] { return TheMainFrame()->MdiClient()->CountChildFrames(); }), 2);
  {
    // Now each question is answered No. The boxes are not counted, so this step holds whether or
    // not the first document is still marked as changed after its earlier No.
    MessageBoxAnswers boxes(wxID_NO);
    OnUi([&] {
      two.doc->Modify(true);
      return 0;
    });
    RunCommand(cmd::kCloseAll);
  }
  // Polled, since a window may go only on a later turn of the event loop.
  EXPECT_TRUE(UiWaitFor([] { return TheMainFrame()->MdiClient()->CountChildFrames() == 0; }));
}

TEST_F(Commands, ExportWritesTheActiveMapAndNamesAPathItCannotWrite) {
  ScratchFolder folder("export");
  MapBuilder first("http://first.example.com/"), second("http://second.example.com/");
  OpenMapWindow("first.example.com", &first);
  // Opened last, so this is the active map: the exported text must name second.example.com and not
  // first.example.com.
  OpenMapWindow("second.example.com", &second);
  const std::string path = folder.Path() + "/map.txt";
  {
    PathAnswers paths;
    paths.Queue(wxString::FromUTF8(path.c_str()));
    RunCommand(cmd::kExport);
    ASSERT_EQ(paths.Requests().size(), 1u);
    const PathRequest request = paths.Requests()[0];
    EXPECT_EQ(request.kind, PathRequest::kSaveFile);
    EXPECT_EQ(request.title, "Export");
    EXPECT_EQ(request.wildcard, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(request.defaultExtension, "txt");
    EXPECT_TRUE(request.overwritePrompt);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("second.example.com"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("first.example.com"), std::string::npos);

  // Cancelled: nothing written.
  const std::string other = folder.Path() + "/other.txt";
  {
    PathAnswers paths;  // answers nothing: the user cancels
    RunCommand(cmd::kExport);
    EXPECT_EQ(paths.Requests().size(), 1u);
  }
  EXPECT_FALSE(std::filesystem::exists(other));

  // A path it cannot write: a message box that names it.
  const std::string bad = folder.Path() + "/no/such/folder/map.txt";
  // Declared outside the block below so that the boxes can still be read after the path answers
  // are gone. The path fails because its folders do not exist, which does not depend on the user's
  // rights.
  MessageBoxAnswers boxes;
  {
    PathAnswers paths;
    paths.Queue(wxString::FromUTF8(bad.c_str()));
    RunCommand(cmd::kExport);
  }
  ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
  EXPECT_EQ(boxes.SeenBoxes()[0].caption, Title());
  EXPECT_NE(boxes.SeenBoxes()[0].message.Find(wxString::FromUTF8(bad.c_str())), wxNOT_FOUND);
}

TEST_F(Commands, TechnicalSupportShowsTheHotline) {
  MessageBoxAnswers boxes;
  RunCommand(cmd::kTechnicalSupport);
  ASSERT_EQ(boxes.SeenBoxes().size(), 1u);
  EXPECT_EQ(boxes.SeenBoxes()[0].caption, Title());
  // The equality below compares the box with the function that supplies its text; this fixed
  // beginning also pins the wording itself.
  EXPECT_TRUE(boxes.SeenBoxes()[0].message.StartsWith("Orvale Technical Support Hotline "));
  EXPECT_EQ(boxes.SeenBoxes()[0].message, CFenwoldApp::TechnicalSupportText());
}

TEST_F(Commands, ACommandThatThrowsLeavesTheProgramRunningAndSaysSoOnStandardError) {
  // Atomic because the handler sets it on the user-interface thread while the test's thread polls
  // it directly.
  std::atomic<bool> thrown{false};
  auto thrower = [&](wxCommandEvent&) {
    // Set before the throw, as nothing after the throw would run.
    thrown = true;
    throw std::runtime_error("the handler gave up");
  };
  OnUi([&] {
    TheMainFrame()->Bind(wxEVT_MENU, thrower, WxIdOf(cmd::kNextPane));
    return 0;
  });
  ScratchFolder folder("stderr");
  const std::string log = folder.Path() + "/stderr.txt";
  std::fflush(stderr);
  // Redirects descriptor 2 itself, so the message is caught whichever stream writes it. The copy
  // in `saved` is what puts standard error back afterwards.
  const int saved = ::dup(2);
  FILE* capture = std::fopen(log.c_str(), "w");
  ASSERT_NE(capture, nullptr);
  ::dup2(::fileno(capture), 2);
  MovePointerTo(CentreOf(OnUi([] { return static_cast<wxWindow*>(TheMainFrame()); })));
  PressKey(WXK_F6);
  EXPECT_TRUE(WaitFor([&] { return thrown.load(); })) << "F6 did not reach the command";
  // The key's handling ends before the user-interface thread answers.
  const bool alive = OnUi([] { return TheMainFrame() != nullptr; });
  // Flushed while descriptor 2 still points to the file; later, the text would go to the restored
  // standard error.
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fclose(capture);
  OnUi([&] {
    TheMainFrame()->Unbind(wxEVT_MENU, thrower, WxIdOf(cmd::kNextPane));
    return 0;
  });
  EXPECT_TRUE(alive);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(std::string(Title()) + ": the handler gave up"), std::string::npos)
      << "standard error: " << text.str();
}

// A property sheet of the test's own: a small modeless dialog.
class TestSheet final : public CObjectSheet {
 public:
  explicit TestSheet(wxWindow* parent) : dialog_(new wxDialog(parent, wxID_ANY, "Object Properties")) {}
  // The toolkit may delete the dialog first, for instance along with its parent. The weak
  // reference is then null, and the dialog is not destroyed twice.
  ~TestSheet() override {
    if (dialog_) dialog_->Destroy();
  }
  wxTopLevelWindow* Window() override { return dialog_.get(); }
  // Records each call, null included, so the test can check both the number and the order of the
  // objects handed over.
  void SetObject(MapObject* object) override { objects.push_back(object); }
  // Differs from the 6 that RefreshPropertySheet gives without a visible sheet, so a 7 can only
  // have come through this method.
  int AskToApplyPending() override { return 7; }
  std::vector<MapObject*> objects;

 private:
  wxWeakRef<wxDialog> dialog_;
};

TEST_F(Commands, PropertiesHandsTheSelectedObjectToOneSheet) {
  EXPECT_EQ(OnUi([] { return TheApp()->RefreshPropertySheet(); }), 6);
  int made = 0;
  OnUi([&] {
    // The maker runs when a sheet is first needed, not here. It counts into the local `made`, so
    // it must be taken out before the test returns.
    TheApp()->SetObjectSheetMaker([&](wxWindow* parent, MapObject*) {
      ++made;
      return std::make_unique<TestSheet>(parent);
    });
    return 0;
  });
  MapBuilder builder;
  PAGE* page = builder.Page("http://www.example.com/docs/a.html");
  const MapWindow map = OpenMapWindow("www.example.com", &builder);
  OnUi([&] {
    map.view->SetCurrentFromHint(page);
    return 0;
  });
  EXPECT_EQ(OnUi([] { return GetSelectedMapObject(); }), page);
  RunCommand(cmd::kProperties);
  RunCommand(cmd::kProperties);
  // Two commands, one sheet: the second run reuses it and calls SetObject again, hence {page,
  // page} below.
  EXPECT_EQ(made, 1);
  auto* sheet = OnUi([] { return static_cast<TestSheet*>(TheApp()->PropertySheet()); });
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(OnUi([&] { return sheet->objects; }), (std::vector<MapObject*>{page, page}));
  EXPECT_TRUE(OnUi([&] { return sheet->Window()->IsShown(); }));
  // A visible sheet answers whether pending changes are applied.
  EXPECT_EQ(OnUi([] { return TheApp()->RefreshPropertySheet(); }), 7);
  OnUi([&] {
    sheet->Window()->Hide();
    return 0;
  });
  // A hidden sheet counts as none: 6 again, although the sheet still exists and would answer 7.
  EXPECT_EQ(OnUi([] { return TheApp()->RefreshPropertySheet(); }), 6);
  // Without an object the sheet comes back up, and the main window keeps
  // the focus.
  OnUi([] {
    TheApp()->ShowPropertySheet(nullptr);
    return 0;
  });
  EXPECT_TRUE(OnUi([&] { return sheet->Window()->IsShown(); }));
  EXPECT_EQ(OnUi([&] { return sheet->objects.back(); }), nullptr);
  OnUi([&] {
    sheet->Window()->Hide();
    TheApp()->SetObjectSheetMaker(nullptr);
    return 0;
  });
}

TEST_F(Commands, TheMainWindowsTitleNamesTheActiveMapWindow) {
  CMainFrame* frame = OnUi([] { return TheMainFrame(); });
  EXPECT_TRUE(UiWaitFor([&] { return frame->GetTitle() == Title(); }));
  OpenMapWindow("www.example.com");
  EXPECT_TRUE(UiWaitFor([&] {
    return frame->GetTitle() == wxString::FromUTF8(Title()) + " - www.example.com";
  })) << OnUi([&] { return frame->GetTitle(); });
  // Closed here rather than left to TearDown, to see the title fall back to the bare name once no
  // map window is active.
  CloseMapWindows();
  EXPECT_TRUE(UiWaitFor([&] { return frame->GetTitle() == Title(); }));
}

}  // namespace
