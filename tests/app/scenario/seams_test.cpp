// Where the program's pieces meet, as the user meets them: idle tasks while
// a modal dialog runs; the title of a map opened other than by File Open;
// a map opened again while it is open; Export of the active map, and the
// save filter record across Publish, Save and Export; the meter and the
// status prompt after a read or a write that failed; the program's threads
// while fetches are given up.
#include <gtest/gtest.h>
#include <wx/docmdi.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "control_input.h"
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
#include "http_test_server.h"
#include "launch/dde_service.h"
#include "map_builder.h"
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

TEST(Seams, InsideAModalDialogOnlyTheFlaggedIdleTasksRunTheOthersAfterIt) {
  // A map asked for by a second start opens from an idle task that is not
  // flagged: never inside the dialog's loop.
  ScratchFolder folder("seams-modal");
  const std::string requested = folder.Path() + "/requested.vtl";
  WriteSiteMap(requested, 1);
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
    EXPECT_TRUE(SendOpenToRunningInstance(requested)) << "the request was not taken";
    // The pointer over the dialog and the timer pulse keep idle time coming.
    MovePointerTo(CentreOf(about));
    EXPECT_TRUE(WaitFor([&] { return flagged->runs > flaggedBefore + 3; }))
        << "the flagged tasks did not run inside the dialog's loop";
    EXPECT_EQ(plain->runs, plainBefore) << "a task that opens windows ran inside a modal loop";
    EXPECT_EQ(MapWindowCount(), 0) << "the requested map opened under the dialog";
    StepShot(about, 91, "seams-modal-idle");
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(dialogs.WaitUntilNoDialog());
    EXPECT_TRUE(WaitFor([&] { return plain->runs > plainBefore; }))
        << "the other tasks did not run once the dialog had gone";
    EXPECT_TRUE(UiWaitFor([] { return MapWindowCount() == 1; })) << "the requested map did not open";
  }
  OnUi([] {
    CloseEveryMapWindow();
    return 0;
  });
  OnUi([&] {
    delete flagged;
    delete plain;
    return 0;
  });
}

// A map whose home page lists pages not analysed yet, each held by the
// served site far longer than the test lasts: opening one fetches it.
TEST(Seams, AtMostThreeThreadsRunAndAFetchGivenUpLeavesNoneBehind) {
  HttpTestServer server;
  TestRoute held;
  held.body = "<html><body>late</body></html>";
  held.delayMs = 20000;
  const char* pages[] = {"/one.html", "/two.html"};
  for (const char* page : pages) server.Route(page, held);
  const std::string site = server.Url("");
  std::vector<PAGE*> slow;
  CFenwoldDoc* doc = OnUi([&] {
    MapBuilder b((site + "/index.html").c_str());
    PAGE* home = b.Page((site + "/index.html").c_str());
    home->bDynamic = 0;
    b.site->HomePage = home;
    for (const char* page : pages) slow.push_back(b.Child((site + page).c_str(), home));
    return NewMapWindow(std::move(b.server), std::move(b.site), "held.example");
  });
  ASSERT_NE(doc, nullptr);
  Activate(doc);
  RunCommand(cmd::kExpandAll);
  const int before = scenario::ProgramThreads();
  EXPECT_LE(before, 3) << "the user-interface thread, the fetch worker and the watchdog";

  int most = before;
  const auto note = [&most] { most = std::max(most, scenario::ProgramThreads()); };
  for (size_t i = 0; i < slow.size(); ++i) {
    SCOPED_TRACE(pages[i]);
    const wxPoint button = scenario::ButtonOfObject(TreeOf(doc), slow[i]);
    ASSERT_NE(button, wxPoint(-1, -1));
    ClickAt(button);
    ASSERT_TRUE(WaitFor([&] {
      note();
      return server.Requests().size() > i;
    })) << "the page was not asked for";
    ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() != nullptr; }));
    note();
    PressKey(WXK_ESCAPE);  // given up at once, the next fetch right after
    ASSERT_TRUE(WaitFor([&] {
      note();
      return OnUi([] { return CBusyState::Active() == nullptr; });
    }, std::chrono::seconds(10)));
    note();
  }
  EXPECT_LE(most, 3) << "more threads than the user-interface thread, one fetch worker and the watchdog";
  // The given-up workers end although their answers have not come.
  EXPECT_TRUE(WaitFor([&] { return scenario::ProgramThreads() <= before; }, std::chrono::seconds(10)))
      << scenario::ProgramThreads() << " threads, " << before << " before the fetches";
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

// Where two files' bytes first differ, and a few bytes of each from there.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const auto hex = [at](const std::string& bytes) {
    std::string text;
    char digits[4];
    for (size_t i = at; i < bytes.size() && i < at + 16; ++i) {
      std::snprintf(digits, sizeof digits, "%02x ", static_cast<unsigned char>(bytes[i]));
      text += digits;
    }
    return text;
  };
  return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", offset " +
         std::to_string(at) + ": " + hex(a) + "| " + hex(b);
}

// Two maps of the served site on disk, of different depths.
class SeamsOfTwoMaps : public DocumentTest {
 public:
  void SetUp() override {
    firstPath = folder.Path() + "/first.vtl";
    secondPath = folder.Path() + "/second.vtl";
    WriteSiteMap(firstPath, 1);
    WriteSiteMap(secondPath, 3);
    first = OpenByCommand(firstPath);
    second = OpenByCommand(secondPath);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
  }

  // File Export to `path`, its dialog answered; the file's bytes.
  std::string ExportByCommand(const std::string& path) {
    PathAnswers paths;
    paths.Queue(wxString::FromUTF8(path.c_str()));
    EXPECT_TRUE(Command(cmd::kExport));
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(path); })) << "nothing was exported";
    UiWaitFor([] { return wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop(); });
    return FileBytes(path);
  }
  // The engine's export of `doc`'s map, called directly.
  std::string DirectExport(CFenwoldDoc* doc, const std::string& path) {
    EXPECT_EQ(OnUi([&] {
                return doc->Map()->Export(path.c_str(), nullptr,
                                          [](void*, int, uint32_t, uint32_t) { return 2; }, nullptr);
              }),
              0);
    return FileBytes(path);
  }
  // Save As to `path` through the command; the file's bytes.
  std::string SaveAsByCommand(const std::string& path) {
    PathAnswers paths;
    paths.Queue(wxString::FromUTF8(path.c_str()));
    EXPECT_TRUE(Command(cmd::kFileSaveAs));
    EXPECT_TRUE(UiWaitFor([&] {
      return std::filesystem::exists(path) && !CBusyState::Active() &&
             wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop();
    }));
    return FileBytes(path);
  }
  // Publish of the active map to `path` through its dialog.
  void PublishByCommand(const std::string& path) {
    DialogDriver dialogs;
    dialogs.Expect("", "Publish");
    ASSERT_TRUE(Command(cmd::kPublish));
    wxDialog* dialog = dialogs.WaitForDialog("", "Publish");
    ASSERT_NE(dialog, nullptr);
    OnUi([&] {
      static_cast<wxTextCtrl*>(dialog->FindWindow(CPublishDlg::kPath))->SetValue(wxString::FromUTF8(path.c_str()));
      return 0;
    });
    PressButton(dialog, wxID_OK);
    ASSERT_TRUE(dialogs.WaitUntilNoDialog());
    ASSERT_TRUE(std::filesystem::exists(path));
  }

  ScratchFolder folder{"seams-two-maps"};
  std::string firstPath, secondPath;
  CFenwoldDoc* first = nullptr;
  CFenwoldDoc* second = nullptr;
};

TEST_F(SeamsOfTwoMaps, ExportWritesTheActiveMapAndNeitherItNorSavingChangesAfterAPublish) {
  const std::string out = folder.Path() + "/";
  Activate(first);
  const std::string firstExport = ExportByCommand(out + "first.txt");
  EXPECT_TRUE(firstExport == DirectExport(first, out + "first-direct.txt")) << "Export wrote another map";
  Activate(second);
  const std::string secondExport = ExportByCommand(out + "second.txt");
  EXPECT_TRUE(secondExport == DirectExport(second, out + "second-direct.txt")) << "Export wrote another map";
  EXPECT_FALSE(firstExport == secondExport) << "both exports wrote the same map";
  // A publish switches fields off for its copy only: an export afterwards
  // writes what it wrote before, and a save between exports writes the
  // same file as one after them (a save after a publish writes the private
  // fields again: DocumentSave.ASaveAfterAPublishWritesThePrivateFieldsAgain).
  ASSERT_NO_FATAL_FAILURE(PublishByCommand(out + "published.vtl"));
  EXPECT_TRUE(ExportByCommand(out + "second-after.txt") == secondExport) << "a publish changed the export";
  const std::string saved = SaveAsByCommand(out + "saved.vtl");
  EXPECT_FALSE(FileBytes(out + "published.vtl") == saved);
  EXPECT_TRUE(ExportByCommand(out + "second-after-save.txt") == secondExport) << "a save changed the export";
  const std::string savedAgain = SaveAsByCommand(out + "saved-again.vtl");
  EXPECT_TRUE(savedAgain == saved) << "an export changed what a save writes: "
                                   << FirstDifference(saved, savedAgain);
  ASSERT_NO_FATAL_FAILURE(PublishByCommand(out + "published-again.vtl"));
  Activate(first);
  EXPECT_TRUE(ExportByCommand(out + "first-after.txt") == firstExport) << "a publish of the other map changed the export";
  StepShot(MainWindow(), 93, "seams-export");
}

// A read or a write that fails: once its message is answered the meter has
// gone and the status bar says Ready.
struct FailedFile {
  const char* name;
  std::function<void(SeamsOfTwoMaps&)> fail;
};

class FailedFiles : public SeamsOfTwoMaps, public ::testing::WithParamInterface<int> {};

const FailedFile kFailedFiles[] = {
    {"ReadOfAnOldVersion",
     [](SeamsOfTwoMaps& t) {
       std::string bytes = FileBytes(t.firstPath);
       bytes[12] = 5;  // a version older than any this program reads
       bytes[13] = bytes[14] = bytes[15] = 0;
       const std::string path = t.folder.Path() + "/old.vtl";
       WriteBytes(path, bytes);
       PathAnswers paths;
       paths.Queue(wxString::FromUTF8(path.c_str()));
       ASSERT_TRUE(Command(cmd::kFileOpen));
       ASSERT_TRUE(WaitFor([&] { return !paths.Requests().empty(); }));
       UiWaitFor([] { return wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop(); });
     }},
    {"ReadOfACutFile",
     [](SeamsOfTwoMaps& t) {
       const std::string bytes = FileBytes(t.secondPath);
       const std::string path = t.folder.Path() + "/cut.vtl";
       WriteBytes(path, bytes.substr(0, bytes.size() / 2));
       PathAnswers paths;
       paths.Queue(wxString::FromUTF8(path.c_str()));
       ASSERT_TRUE(Command(cmd::kFileOpen));
       ASSERT_TRUE(WaitFor([&] { return !paths.Requests().empty(); }));
       UiWaitFor([] { return wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop(); });
     }},
    {"SaveToAFullDisk",
     [](SeamsOfTwoMaps& t) {
       OnUi([&] {
         t.second->Modify(true);
         return 0;
       });
       SetWriteLimit(64);
       ASSERT_TRUE(Command(cmd::kFileSave));
       UiWaitFor([] { return !CBusyState::Active() && wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop(); });
       SetWriteLimit(-1);
       EXPECT_TRUE(OnUi([&] { return t.second->IsModified(); })) << "a failed save left the map unmodified";
     }},
    {"PublishToAFullDisk",
     [](SeamsOfTwoMaps& t) {
       DialogDriver dialogs;
       dialogs.Expect("", "Publish");
       ASSERT_TRUE(Command(cmd::kPublish));
       wxDialog* dialog = dialogs.WaitForDialog("", "Publish");
       ASSERT_NE(dialog, nullptr);
       const std::string path = t.folder.Path() + "/full.vtl";
       OnUi([&] {
         static_cast<wxTextCtrl*>(dialog->FindWindow(CPublishDlg::kPath))
             ->SetValue(wxString::FromUTF8(path.c_str()));
         return 0;
       });
       SetWriteLimit(64);
       // The writer's message, then the dialog's.
       dialogs.ExpectMessage(wxID_OK);
       dialogs.ExpectMessage(wxID_OK);
       PressButton(dialog, wxID_OK);
       // The dialog stays for another path; the user gives up.
       ASSERT_TRUE(WaitFor([&] { return dialogs.Messages().size() == 2; })) << "the failure was not told";
       SetWriteLimit(-1);
       ASSERT_EQ(dialogs.WaitForDialog("", "Publish"), dialog);
       PressButton(dialog, wxID_CANCEL);
       ASSERT_TRUE(dialogs.WaitUntilNoDialog());
     }},
};

TEST_P(FailedFiles, LeaveNoMeterAndTheReadyPrompt) {
  const FailedFile& failed = kFailedFiles[GetParam()];
  {
    MessageBoxAnswers boxes;  // the failure's message, answered
    ASSERT_NO_FATAL_FAILURE(failed.fail(*this));
    UiWaitFor([] { return !CBusyState::Active(); });
  }
  EXPECT_TRUE(UiWaitFor([] { return CStatusProgress::Active() == nullptr; })) << "the meter stayed";
  EXPECT_TRUE(WaitFor([] { return StatusText() == "Ready"; })) << "the prompt says " << StatusText().utf8_str();
  EXPECT_EQ(MapWindowCount(), 2) << "the maps open before stayed, and no other";
  StepShot(MainWindow(), 94, std::string("seams-failed-") + failed.name);
}

std::string FailedName(const ::testing::TestParamInfo<int>& param) { return kFailedFiles[param.param].name; }

INSTANTIATE_TEST_SUITE_P(Seams, FailedFiles, ::testing::Range(0, int(std::size(kFailedFiles))), FailedName);

}  // namespace
