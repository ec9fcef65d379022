// Where the program's pieces meet, as the user meets them: idle tasks while
// a modal dialog runs; the title of a map opened other than by File Open;
// a map opened again while it is open; Export of the active map, before
// and after a publish; the status bar after a read or a write that failed.
#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "core/busy_state.h"
#include "core/fenwold_app.h"
#include "core/idle_tasks.h"
#include "dialogs/publish/publish_dlg.h"
#include "document/fenwold_doc.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "frame/recent_files.h"
#include "frame/status_progress.h"
#include "gui_app.h"
#include "launch/dde_service.h"
#include "map_windows.h"
#include "model/site.h"
#include "res/commands.h"
#include "scenario.h"
#include "scenario_support.h"
#include "scratch_folder.h"

namespace {

using namespace gui;
using namespace doctest;
using scenario::MainWindow;

// An idle task that counts its runs.
class CountingTask final : public CIdleTask {
 public:
  explicit CountingTask(bool flagged) : CIdleTask(kBehindFront, flagged) {}
  bool OnIdle(long) override {
    ++runs;
    return false;
  }
  std::atomic<int> runs{0};
};

TEST(Seams, InsideAModalDialogOnlyTheFlaggedIdleTasksRunTheOthersAfterIt) {
  auto* flagged = OnUi([] { return new CountingTask(true); });
  auto* plain = OnUi([] { return new CountingTask(false); });
  {
    DialogDriver dialogs;
    dialogs.Expect("", "About Ambrelle");
    ASSERT_TRUE(Command(cmd::kAbout));
    wxDialog* about = dialogs.WaitForDialog("", "About Ambrelle");
    ASSERT_NE(about, nullptr);
    const int plainBefore = plain->runs;
    const int flaggedBefore = flagged->runs;
    // The pointer over the dialog and the timer pulse keep idle time coming.
    MovePointerTo(CentreOf(about));
    EXPECT_TRUE(WaitFor([&] { return flagged->runs > flaggedBefore + 3; }))
        << "the flagged tasks did not run inside the dialog's loop";
    EXPECT_EQ(plain->runs, plainBefore) << "a task that opens windows ran inside a modal loop";
    StepShot(about, 91, "seams-modal-idle");
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(dialogs.WaitUntilNoDialog());
    EXPECT_TRUE(WaitFor([&] { return plain->runs > plainBefore; }))
        << "the other tasks did not run once the dialog had gone";
  }
  OnUi([&] {
    delete flagged;
    delete plain;
    return 0;
  });
}

// The ways a map file comes to be opened, as the user or the desktop does it.
struct OpenWay {
  const char* name;
  std::function<void(const std::string& path)> open;
  bool domainTitle;  // the window is titled with the map's domain afterwards
};

void OpenByFileOpen(const std::string& path) {
  static PathAnswers* answers = nullptr;  // lives until the next open
  delete answers;
  answers = new PathAnswers;
  answers->Queue(wxString::FromUTF8(path.c_str()));
  ASSERT_TRUE(Command(cmd::kFileOpen));
}

void OpenByRecentFile(const std::string& path) {
  // The file is first in the list: opened once and closed before, or open.
  ASSERT_EQ(OnUi([] { return std::string(App().RecentFiles()->GetHistoryFile(0).utf8_str()); }), path);
  ASSERT_TRUE(Command(cmd::kRecentFile1));
}

void OpenByDropping(const std::string& path) {
  Post([path] {
    // The event owns its list, as the toolkit's drop hands it over.
    auto* files = new wxString[1]{wxString::FromUTF8(path.c_str())};
    wxDropFilesEvent event(wxEVT_DROP_FILES, 1, files);
    event.SetEventObject(TheMainFrame());
    TheMainFrame()->ProcessWindowEvent(event);
  });
}

void OpenBySecondStart(const std::string& path) {
  // The local service's client, as a second start hands its path over.
  EXPECT_TRUE(SendOpenToRunningInstance(path));
}

const OpenWay kOpenWays[] = {
    {"FileOpen", OpenByFileOpen, false},
    {"RecentFile", OpenByRecentFile, true},
    {"DroppedFile", OpenByDropping, true},
    {"SecondStart", OpenBySecondStart, true},
};

class OpenWays : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { CloseEveryWindow(); }
  static void CloseEveryWindow() {
    OnUi([] {
      CloseEveryMapWindow();
      return 0;
    });
  }
  // A map on disk, opened once and closed, so that it heads the recent files.
  std::string MapOnDisk(const std::string& name, int levels) {
    const std::string path = folder.Path() + "/" + name;
    WriteSiteMap(path, levels);
    CFenwoldDoc* doc = OpenByCommand(path);
    EXPECT_NE(doc, nullptr);
    RunCommand(cmd::kFileClose);
    EXPECT_TRUE(UiWaitFor([] { return MapWindowCount() == 0; }));
    return path;
  }
  ScratchFolder folder{"seams-open"};
};

CFenwoldDoc* ActiveDocumentOf(const std::string& path) {
  CFenwoldDoc* found = nullptr;
  UiWaitFor([&] {
    CFenwoldDoc* doc = ActiveFenwoldDoc();
    if (!doc || std::string(doc->GetFilename().utf8_str()) != path) return false;
    found = doc;
    return wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop();  // the command has returned
  });
  return found;
}

TEST_P(OpenWays, AnOpenOtherThanFileOpenTitlesTheWindowWithTheDomain) {
  const OpenWay& way = kOpenWays[GetParam()];
  const std::string path = MapOnDisk("titled.vtl", 1);
  DialogDriver dialogs;
  ASSERT_NO_FATAL_FAILURE(way.open(path));
  CFenwoldDoc* doc = ActiveDocumentOf(path);
  ASSERT_NE(doc, nullptr) << way.name << " did not open the map";
  const auto titles = OnUi([doc] {
    return std::make_pair(std::string(doc->GetTitle().utf8_str()),
                          std::string(doc->Map()->Server->ServerDomain));
  });
  EXPECT_EQ(titles.first, way.domainTitle ? titles.second : std::string("titled.vtl")) << way.name;
  StepShot(MainWindow(), 92, std::string("seams-title-") + way.name);
}

TEST_P(OpenWays, AMapOpenedAgainStaysOneDocumentAndItsWindowComesToTheFront) {
  const OpenWay& way = kOpenWays[GetParam()];
  const std::string first = MapOnDisk("first.vtl", 1);
  const std::string second = MapOnDisk("second.vtl", 2);
  CFenwoldDoc* firstDoc = OpenByCommand(first);
  ASSERT_NE(firstDoc, nullptr);
  CFenwoldDoc* secondDoc = OpenByCommand(second);
  ASSERT_NE(secondDoc, nullptr);
  // The first map is the most recent again, for the recent-file way.
  OnUi([&] {
    App().RecentFiles()->AddFileToHistory(wxString::FromUTF8(first.c_str()));
    return 0;
  });
  ASSERT_EQ(OnUi([] { return ActiveFenwoldDoc(); }), secondDoc);

  DialogDriver dialogs;
  ASSERT_NO_FATAL_FAILURE(way.open(first));
  EXPECT_EQ(ActiveDocumentOf(first), firstDoc) << way.name << " did not bring the open map to the front";
  EXPECT_EQ(MapWindowCount(), 2) << way.name << " opened the map a second time";
  EXPECT_EQ(Documents().size(), 2u);
}

std::string WayName(const ::testing::TestParamInfo<int>& param) { return kOpenWays[param.param].name; }

INSTANTIATE_TEST_SUITE_P(Seams, OpenWays, ::testing::Range(0, int(std::size(kOpenWays))), WayName);

}  // namespace
