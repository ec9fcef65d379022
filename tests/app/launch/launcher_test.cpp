// Opening map objects in a browser, in the running program, with the fake
// browser as the browser of option 25 and, separately, as the desktop's
// default through a desktop entry and mimeapps.list: how it is started,
// the conversation it gets, location echoes, unregistration, programs
// without the protocol, hostile values, and the messages of a launch that
// cannot go ahead.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/settings.h"
#include "frame/main_frame.h"
#include "gui_app.h"
#include "launch/dde_service.h"
#include "launch/helper_app.h"
#include "launch/launcher.h"
#include "launch_fixture.h"
#include "map_builder.h"
#include "platform/desktop_apps.h"
#include "platform/local_socket.h"
#include "platform/program_start.h"
#include "res/commands.h"
#include "services/engine_services.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace gui;
using namespace launchtest;

namespace {

constexpr const char* kSiteUrl = "http://127.0.0.1:9/site/index.html";

std::vector<std::string> FullConversation(const std::string& url) {
  return {"connect WWW_OpenURL",
          "request WWW_OpenURL \"" + url + "\",,0xFFFFFFFF,0,,,,,",
          "connect WWW_Activate",
          "request WWW_Activate 0xFFFFFFFF,0",
          "connect WWW_RegisterURLEcho",
          "poke WWW_RegisterURLEcho \"FENWOLD\""};
}

// Open and activate, without the registration.
std::vector<std::string> OpenAndActivate(const std::string& url) {
  std::vector<std::string> topics = FullConversation(url);
  topics.resize(4);
  return topics;
}

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OnUi([] { return StartDdeServer(); }), 0);
    page = builder.Page("index.html");
    url = page->ObjectURL->CanonicalText();
  }
  void TearDown() override { SetBrowserOptions("", 1); }
  int Launch(MapObject* object, uint8_t helper = 0) {
    return OnUi([object, helper] { return object->OpenInBrowser(helper); });
  }

  MapBuilder builder{kSiteUrl};
  PAGE* page = nullptr;
  std::string url;
};

TEST_F(Launcher, TheFirstLaunchStartsTheBrowserAndRegistersItOncePerRun) {
  RecordingHost host;
  FakeBrowser browser("browser-first");
  SetBrowserOptions(browser.Path() + " -remote", 1);
  EXPECT_EQ(Launch(page), 0);
  ASSERT_EQ(browser.Starts().size(), 1u);
  EXPECT_EQ(browser.Starts()[0], (std::vector<std::string>{browser.Path(), "-remote", url}));
  EXPECT_EQ(browser.Conversation(), FullConversation(url));

  // Running and registered: asked to open and activate, not to register.
  browser.ClearLog();
  EXPECT_EQ(Launch(page), 0);
  EXPECT_TRUE(browser.Starts().empty());
  EXPECT_EQ(browser.Conversation(),
            OpenAndActivate(url));

  // The echo of a page reaches the active document at idle time.
  EXPECT_EQ(browser.Echo("\"" + url + "\",\"text/html\",0xFFFFFFFF,0"), "ack");
  ASSERT_TRUE(WaitFor([&] { return host.Echoes().size() == 1; }));
  EXPECT_EQ(host.Echoes()[0], "\"" + url + "\",\"text/html\",0xFFFFFFFF,0");

  // Ended and launched again: started and registered again.
  ASSERT_TRUE(browser.Quit());
  browser.ClearLog();
  EXPECT_EQ(Launch(page), 0);
  EXPECT_EQ(browser.Starts().size(), 1u);
  EXPECT_EQ(browser.Conversation(), FullConversation(url));

  // At exit every registered browser is unregistered with the program's name.
  browser.ClearLog();
  OnUi([] {
    TheUrlEchoMap().UnregisterAll();
    return 0;
  });
  EXPECT_EQ(browser.Conversation(),
            (std::vector<std::string>{"connect WWW_UnRegisterURLEcho",
                                      "poke WWW_UnRegisterURLEcho FENWOLD"}));
  EXPECT_TRUE(browser.Quit());
}

TEST_F(Launcher, WithSynchronizingOffTheBrowserIsNotRegistered) {
  RecordingHost host;
  FakeBrowser browser("browser-unsynchronized");
  SetBrowserOptions(browser.Path(), 0);
  EXPECT_EQ(Launch(page), 0);
  EXPECT_EQ(browser.Starts().size(), 1u);
  EXPECT_EQ(browser.Conversation(),
            OpenAndActivate(url));
  // What such a browser echoes is acknowledged and dropped.
  EXPECT_EQ(browser.Echo("\"" + url + "\",\"text/html\""), "ack");
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(OnUi([] { return true; }));
  EXPECT_TRUE(host.Echoes().empty());
  EXPECT_TRUE(browser.Quit());
}

TEST_F(Launcher, AProgramWithoutTheProtocolIsStartedOncePerLaunch) {
  FakeBrowser plain("plainprogram");
  SetBrowserOptions(plain.Path() + " --new-window", 1);
  EXPECT_EQ(Launch(page), 0);
  ASSERT_TRUE(WaitFor([&] { return plain.Starts().size() == 1; }));
  EXPECT_EQ(plain.Starts()[0], (std::vector<std::string>{plain.Path(), "--new-window", url}));
  EXPECT_EQ(Launch(page), 0);
  ASSERT_TRUE(WaitFor([&] { return plain.Starts().size() == 2; }));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(plain.Starts().size(), 2u);
  // Both have been reaped: no process of theirs is left, not even a zombie.
  for (const LogRecord& record : plain.Log()) {
    if (record[0] != "start") continue;
    EXPECT_TRUE(WaitFor([&] { return !fs::exists("/proc/" + record[1]); })) << record[1];
  }
}

TEST_F(Launcher, HostileValuesArriveAsOneArgumentEachAndRunNothing) {
  FakeBrowser browser("browser-hostile");
  const std::string hostile = PeerFolder() + "/a;b $(touch x) `touch y` \"q\" 'r' %s.html";
  page->LocalPath = hostile.c_str();
  SetBrowserOptions("\"" + browser.Path() + "\" --file $LocalPath --url=$FullURL", 1);
  EXPECT_EQ(Launch(page), 0);
  ASSERT_EQ(browser.Starts().size(), 1u);
  EXPECT_EQ(browser.Starts()[0],
            (std::vector<std::string>{browser.Path(), "--file", hostile, "--url=" + url, url}));
  for (const std::string& folder : {PeerFolder(), fs::current_path().string()}) {
    EXPECT_FALSE(fs::exists(folder + "/x"));
    EXPECT_FALSE(fs::exists(folder + "/y"));
  }
  // The browser's own placeholder follows the arguments typed (the full URL).
  // The first argument's value went into the items, literally.
  EXPECT_EQ(browser.Conversation()[1], "request WWW_OpenURL \"" + hostile + "\",,0xFFFFFFFF,0,,,,,");
  page->LocalPath = nullptr;
  EXPECT_TRUE(browser.Quit());
}

TEST_F(Launcher, ABrowserThatDoesNotAnswerKeepsTheWindowsAliveAndEscapeGivesUp) {
  FakeBrowser browser("hungbrowser");
  SetBrowserOptions(browser.Path(), 1);
  std::atomic<int> ticks{0};
  auto timer = OnUi([&] {
    auto made = std::make_shared<wxTimer>();
    made->Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    made->Start(50);
    return made;
  });
  // A button of the program takes the keyboard.
  wxFrame* window = nullptr;
  wxButton* button = nullptr;
  OnUi([&] {
    window = new wxFrame(TheMainFrame(), wxID_ANY, "Keys", wxPoint(40, 40), wxSize(200, 100));
    button = new wxButton(window, wxID_ANY, "Focus");
    window->Show();
    return 0;
  });
  ASSERT_TRUE(UiWaitFor([&] { return window->IsShownOnScreen(); }));
  Click(button);
  std::atomic<bool> done{false};
  PAGE* object = page;
  Post([object, &done] {
    object->OpenInBrowser(0);
    done = true;
  });
  ASSERT_TRUE(WaitFor([&] {
    for (const std::string& line : browser.Conversation())
      if (line.rfind("request WWW_OpenURL", 0) == 0) return true;
    return false;
  }));
  const int before = ticks.load();
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(done.load());
  EXPECT_GT(ticks.load(), before + 3) << "the windows stay alive while the launch waits";
  const auto pressed = std::chrono::steady_clock::now();
  PressKey(WXK_ESCAPE);
  ASSERT_TRUE(WaitFor([&] { return done.load(); }, 10s));
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, 5s) << "given up, not timed out";
  OnUi([&] {
    timer->Stop();
    timer.reset();
    window->Destroy();
    return 0;
  });
}

TEST_F(Launcher, AScriptProfileTalksToItsServiceWhichIsTheOneUnregistered) {
  FakeBrowser browser("browser-scripted");
  // A script whose last topic has no item, which is not sent.
  const std::string scripts = std::string(std::getenv("XDG_CONFIG_HOME")) + "/orvale";
  fs::create_directories(scripts);
  std::ofstream(scripts + "/SCRIPTED.SCR")
      << "service <browser-scripted>\n<WWW_OpenURL> item <\"%s\">\n"
      << "<WWW_RegisterURLEcho> <\"FENWOLD\">\n<WWW_Activate>\n";
  // The program of the command has another name: the service is the script's.
  HelperLaunchRecord record;
  std::strcpy(record.command, "/opt/elsewhere/some-other-name %s");
  std::strcpy(record.ddeScript, "SCRIPTED.SCR");
  record.argCodes[0] = 1;
  OnUi([&] {
    TheUrlEchoMap().UnregisterAll();
    return 0;
  });
  // Started beforehand: the launch finds it and starts nothing.
  ProgramStart running = StartProgram({browser.Path()});
  ASSERT_GT(running.pid, 0);
  ReapWhenEnded(running.pid);
  ipc::ClientConversation probe;
  ASSERT_TRUE(WaitFor([&] {
    return probe.Connect("browser-scripted", "WWW_Activate", ipc::Clock::now() + 1s) == ipc::Outcome::kOk;
  }));
  probe.Close();
  browser.ClearLog();
  EXPECT_EQ(OnUi([&] { return LaunchHelper(page, record); }), 0);
  EXPECT_EQ(browser.Conversation(),
            (std::vector<std::string>{"connect WWW_OpenURL", "request WWW_OpenURL \"" + url + "\"",
                                      "connect WWW_RegisterURLEcho",
                                      "poke WWW_RegisterURLEcho \"FENWOLD\""}));
  EXPECT_STREQ(record.command, ("/opt/elsewhere/some-other-name " + url).c_str());
  browser.ClearLog();
  OnUi([] {
    TheUrlEchoMap().UnregisterAll();
    return 0;
  });
  EXPECT_EQ(browser.Conversation(),
            (std::vector<std::string>{"connect WWW_UnRegisterURLEcho",
                                      "poke WWW_UnRegisterURLEcho FENWOLD"}));
  EXPECT_TRUE(browser.Quit());
}

TEST_F(Launcher, AnItemOverTheProtocolsLimitSkipsItsTopicOnly) {
  FakeBrowser browser("browser-long");
  SetBrowserOptions(browser.Path(), 0);
  const std::string longPath = "/" + std::string(5000, 'p') + ".html";
  page->LocalPath = longPath.c_str();
  HelperLaunchRecord record;
  std::strcpy(record.command, (browser.Path() + " %s").c_str());
  record.argCodes[0] = 2;
  EXPECT_EQ(OnUi([&] { return LaunchHelper(page, record); }), 0);
  ASSERT_EQ(browser.Starts().size(), 1u);
  EXPECT_EQ(browser.Starts()[0], (std::vector<std::string>{browser.Path(), longPath})) << "never cut";
  EXPECT_EQ(browser.Conversation(),
            (std::vector<std::string>{"connect WWW_Activate", "request WWW_Activate 0xFFFFFFFF,0"}));
  page->LocalPath = nullptr;
  EXPECT_TRUE(browser.Quit());
}

TEST_F(Launcher, MissingPathsAndFailedStartsAreReported) {
  struct Case {
    std::string browser;
    std::vector<int32_t> codes;
    const char* message;
  };
  const Case cases[] = {
      {"/opt/tools/view.bin $SourcePath", {},
       "There is no source path specified for the selected object.\nThe application \"view\" will "
       "not be launched."},
      {"/opt/tools/view.bin", {2, 0},
       "The application is unable to access the selected object for copying to the local hard "
       "disk.\nThe application \"view\" will not be launched."},
      {"/nonexistent/tools/view.bin", {},
       "The application \"view\" could not be started.\nNo such file or directory"},
      {"<unknown>", {}, "The application \"<unknown>\" could not be started.\nNo such file or directory"},
  };
  for (const Case& c : cases) {
    MessageBoxAnswers boxes;
    SetBrowserOptions(c.browser, 1);
    const int result = OnUi([&] {
      std::unique_ptr<HelperLaunchRecord> record = Services().FindHelperForObject(page, 0);
      if (!record) return -9;
      if (!c.codes.empty()) std::copy(c.codes.begin(), c.codes.end(), record->argCodes);
      return Services().LaunchHelper(page, *record);
    });
    EXPECT_EQ(result, 0) << c.browser;
    ASSERT_EQ(boxes.SeenBoxes().size(), 1u) << c.browser;
    EXPECT_EQ(boxes.SeenBoxes()[0].caption, "Ambrelle");
    EXPECT_EQ(boxes.SeenBoxes()[0].message, wxString::FromUTF8(c.message)) << c.browser;
  }
}

TEST_F(Launcher, AMapDocumentObjectOpensInTheProgram) {
  RecordingHost host;
  MEDIA* map = builder.Media("other.vtl", page);
  ASSERT_EQ(map->ObjectURL->contentKind, 0x200Cu);
  // Without a copy: nothing opens.
  std::unique_ptr<HelperLaunchRecord> record = OnUi([&] { return FindHelperForObject(map, 3); });
  ASSERT_TRUE(record);
  EXPECT_STREQ(record->ddeScript, "FENWOLD.SCR");
  EXPECT_EQ(record->argCodes[0], 2);
  EXPECT_EQ(record->argCodes[1], 0);
  EXPECT_EQ(OnUi([&] { return LaunchHelper(map, *record); }), -1);
  // A fetched copy opens untitled; a file of a local map opens as itself.
  map->LocalPath = "/tmp/cache/0001.vtl";
  EXPECT_EQ(OnUi([&] { return LaunchHelper(map, *record); }), 0);
  map->bLocal = 1;
  map->LocalPath = "/maps/local/other.vtl";
  EXPECT_EQ(OnUi([&] { return LaunchHelper(map, *record); }), 0);
  ASSERT_EQ(host.Opens().size(), 2u);
  EXPECT_EQ(host.Opens()[0].path, "/tmp/cache/0001.vtl");
  EXPECT_TRUE(host.Opens()[0].untitled);
  EXPECT_EQ(host.Opens()[1].path, "/maps/local/other.vtl");
  EXPECT_FALSE(host.Opens()[1].untitled);
  map->LocalPath = nullptr;
}

TEST_F(Launcher, TheHelperSubmenuNamesTheBrowserAtEachOpening) {
  FakeBrowser browser("fakebrowser");
  SetBrowserOptions(browser.Path() + " -x", 1);
  const auto texts = [](wxMenu& menu) {
    std::vector<std::string> out;
    for (wxMenuItem* item : menu.GetMenuItems())
      out.push_back(std::to_string(CommandOf(item->GetId())) + " " + item->GetItemLabel().utf8_string());
    return out;
  };
  OnUi([&] {
    wxMenu helpers;
    helpers.Append(WxIdOf(cmd::kLaunchHelper0), "&Launch");
    helpers.Append(WxIdOf(cmd::kExploreFromHere), "Explore from &Here");
    EXPECT_TRUE(UpdateHelperMenu(&helpers, nullptr));
    EXPECT_EQ(texts(helpers), (std::vector<std::string>{"32865 &Open in fakebrowser", "32879 Explore from &Here"}));
    // At the next opening it follows option 25.
    SetOption(kOptDefaultBrowser, kOptText, "/usr/bin/other-browser.sh --private");
    EXPECT_TRUE(UpdateHelperMenu(&helpers, nullptr));
    EXPECT_EQ(texts(helpers), (std::vector<std::string>{"32865 &Open in other-browser", "32879 Explore from &Here"}));
    // A menu whose first item is no helper command is left alone.
    wxMenu other;
    other.Append(WxIdOf(cmd::kExploreFromHere), "Explore from &Here");
    other.Append(WxIdOf(cmd::kLaunchHelper0), "&Launch");
    EXPECT_FALSE(UpdateHelperMenu(&other, nullptr));
    EXPECT_EQ(texts(other), (std::vector<std::string>{"32879 Explore from &Here", "32865 &Launch"}));
    return 0;
  });
}

// The desktop's default browser, when option 25 is empty.
class DesktopDefault : public Launcher {
 protected:
  void SetUp() override {
    Launcher::SetUp();
    ASSERT_TRUE(desktop.Ready());
  }
  DesktopBrowser desktop;
  FakeBrowser& browser = desktop.browser;
};

TEST_F(DesktopDefault, IsTheBrowserWhenOption25IsEmpty) {
  SetBrowserOptions("", 1);
  EXPECT_EQ(OnUi([] { return DefaultBrowserCommand(); }),
            "\"" + browser.Path() + "\" --from-desktop ");
  const CHelperApp helper = OnUi([] { return CHelperApp(nullptr, 0); });
  EXPECT_EQ(helper.menuText, "&Open in deskbrowser");
  EXPECT_EQ(helper.application, browser.Path());
  EXPECT_EQ(Launch(page), 0);
  ASSERT_EQ(browser.Starts().size(), 1u);
  EXPECT_EQ(browser.Starts()[0], (std::vector<std::string>{browser.Path(), "--from-desktop", url}));
  EXPECT_EQ(browser.Conversation(), FullConversation(url));
  EXPECT_TRUE(browser.Quit());
}

}  // namespace
