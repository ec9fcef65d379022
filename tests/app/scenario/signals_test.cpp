// A logout, a shutdown or Ctrl+C in a terminal (SIGTERM, SIGHUP, SIGINT)
// ends the program tidily: a running operation stops first, then the exit
// work runs as after File Exit but without save prompts, and the status is
// 128 + the signal. Each test is a program run of its own, ended by the
// signal it sends to its own process.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "core/busy_state.h"
#include "core/fenwold_app.h"
#include "document/fenwold_doc.h"
#include "document_fixture.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "map_builder.h"
#include "map_windows.h"
#include "model/site.h"
#include "platform/termination.h"
#include "res/commands.h"
#include "scenario.h"
#include "scenario_support.h"
#include "scratch_folder.h"
#include "tree/map_tree_ctrl.h"
#include "x_server.h"

namespace {

using namespace gui;
using namespace doctest;

// What every tidy end leaves: the status, the settings written (the window
// rectangle), no temporary thing and no process of the program.
void ExpectTidyEnd(int signalNumber, const std::set<std::string>& temporaryBefore, int xServer) {
  const std::optional<int> status = WaitForProgramEnd();
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  EXPECT_EQ(ExitStatusAfterSignals(*status), 128 + signalNumber);
  EXPECT_NE(scenario::SettingsText().find("Application="), std::string::npos)
      << "the window rectangle was not kept";
  for (const std::string& entry : scenario::TemporaryEntries())
    EXPECT_TRUE(temporaryBefore.count(entry)) << "left behind: " << entry;
  EXPECT_TRUE(scenario::ChildProcesses(xServer).empty());
}

class SignalWhileIdle : public ::testing::TestWithParam<int> {};

// A modified map is open; the signal asks nothing and keeps the file as
// it was on disk.
TEST_P(SignalWhileIdle, EndsTheProgramWithoutPromptsAndStatus128PlusTheSignal) {
  const int number = GetParam();
  ScratchFolder folder("signal-idle");
  const std::string path = folder.Path() + "/kept.vtl";
  WriteSiteMap(path);
  const std::string before = FileBytes(path);
  ASSERT_FALSE(before.empty());
  CFenwoldDoc* doc = OpenByCommand(path);
  ASSERT_NE(doc, nullptr);
  OnUi([doc] {
    doc->Modify(true);
    return 0;
  });
  const std::set<std::string> temporaryBefore = scenario::TemporaryEntries();
  const int xServer = XServer().Pid();
  DialogDriver dialogs;  // nothing is expected: a save prompt would fail the test
  ASSERT_EQ(::kill(::getpid(), number), 0);
  ExpectTidyEnd(number, temporaryBefore, xServer);
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(FileBytes(path), before);
}

std::string SignalName(const ::testing::TestParamInfo<int>& param) {
  return param.param == SIGTERM ? "SIGTERM" : param.param == SIGINT ? "SIGINT" : "SIGHUP";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileIdle, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         SignalName);

// A signal during a save: the file is whole afterwards (the old map or the
// new one) and reads back; the program then ends as above.
TEST(Signals, DuringASaveTheFileStaysWhole) {
  ScratchFolder folder("signal-save");
  const std::string path = folder.Path() + "/big.vtl";
  CFenwoldDoc* doc = OnUi([] {
    auto builder = std::make_unique<MapBuilder>("http://big.example.com/index.html");
    PAGE* home = builder->Page("index.html");
    builder->site->HomePage = home;
    for (int i = 0; i < 30000; ++i) {
      PAGE* page = builder->Child(("p" + std::to_string(i) + ".html").c_str(), home);
      builder->Image(("i" + std::to_string(i) + ".gif").c_str(), page);
    }
    return NewMapWindow(std::move(builder->server), std::move(builder->site), "big.example.com");
  });
  ASSERT_NE(doc, nullptr);
  {
    PathAnswers paths;
    paths.Queue(wxString::FromUTF8(path.c_str()));
    ASSERT_TRUE(Command(cmd::kFileSaveAs));
    ASSERT_TRUE(UiWaitFor([&] { return doc->GetFilename() == wxString::FromUTF8(path.c_str()); },
                          std::chrono::seconds(60)));
  }
  const std::string old = FileBytes(path);
  ASSERT_FALSE(old.empty());
  OnUi([doc] {
    doc->Modify(true);
    return 0;
  });
  const std::set<std::string> temporaryBefore = scenario::TemporaryEntries();
  const int xServer = XServer().Pid();
  ASSERT_TRUE(Command(cmd::kFileSave));
  // The writer fills a file beside the map, named after it.
  const auto writing = [&] {
    for (const std::string& entry : scenario::EntriesOf(folder.Path()))
      if (entry != path && entry.rfind(path, 0) == 0) return true;
    return false;
  };
  WaitFor(writing, std::chrono::seconds(5));
  ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
  ExpectTidyEnd(SIGTERM, temporaryBefore, xServer);
  EXPECT_FALSE(writing()) << "the file beside the map was left";
  SITE reread;
  EXPECT_EQ(reread.ReadMap(path.c_str(), nullptr, nullptr), 0) << "the map is no longer whole";
  const std::unique_ptr<SERVER> server(reread.Server);  // the reader's, the caller's to free
  size_t pages = 0;
  for (PAGE* page : reread.Pages) pages += page != nullptr;
  EXPECT_GT(pages, 30000u);
}

// A signal while the Exploring dialog waits for a page: the exploration
// stops as Stop stops it (well before the page would come), the dialog
// ends, then the program ends as above.
TEST(Signals, DuringExploringTheRunStopsFirst) {
  CFenwoldDoc* doc = NewSiteMap();
  ASSERT_NE(doc, nullptr);
  // The first page under the home page answers far later than the test takes.
  const std::string site = Site().SiteUrl();
  const std::string slowPath = OnUi([&] {
    for (PAGE* page : doc->Map()->Pages) {
      if (page == doc->Map()->HomePage || !page->ObjectURL || !page->bDynamic) continue;
      const std::string url = page->ObjectURL->CanonicalText();
      if (url.rfind(site, 0) == 0) return url.substr(site.size());
    }
    return std::string();
  });
  ASSERT_FALSE(slowPath.empty());
  TestRoute slow;
  slow.body = "<html>late</html>";
  slow.delayMs = 30000;
  Site().Server().Route(slowPath, slow);
  const auto asked = [&] {
    for (const RecordedRequest& request : Site().Server().Requests())
      if (request.target == slowPath) return true;
    return false;
  };
  const std::set<std::string> temporaryBefore = scenario::TemporaryEntries();
  const int xServer = XServer().Pid();
  DialogDriver dialogs;
  dialogs.Expect("", "Explore");
  dialogs.Expect("", "");  // the Exploring dialog
  ASSERT_TRUE(Command(cmd::kExplore));
  wxDialog* explore = dialogs.WaitForDialog("", "Explore");
  ASSERT_NE(explore, nullptr);
  PressKey(WXK_RETURN);
  ASSERT_TRUE(WaitFor(asked)) << "exploring never asked for " << slowPath;
  ASSERT_TRUE(UiWaitFor([] { return CBusyState::Active() != nullptr; }));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
  ExpectTidyEnd(SIGTERM, temporaryBefore, xServer);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20))
      << "the end waited for the page";
}

}  // namespace
