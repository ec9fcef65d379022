// The New Map dialog as its user meets it: the address typed, OK, the
// Creating Map window while the home page is fetched from the test server,
// the map the document gets; addresses that lead nowhere; the server's
// published map; an address with a password; the OK button as the entries
// fill; and Cancel, Escape and a close while the server holds the home page.
#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <chrono>
#include <string>

#include "core/busy_state.h"
#include "core/settings.h"
#include "dialog_support.h"
#include "dialogs/newmap/create_map_dlg.h"
#include "dialogs/newmap/creating_map_dlg.h"
#include "dialogs/newmap/new_map.h"
#include "dialogs/newmap/new_map_dlg.h"
#include "frame/main_frame.h"
#include "http_test_server.h"
#include "scratch_folder.h"
#include "web_map.h"

namespace {

using namespace dlgtest;
using namespace gui;

const char kHomePage[] =
    "<html><head><title>Home</title></head><body>"
    "<a href=\"first.html\">First</a> <a href=\"second.html\">Second</a>"
    "<img src=\"logo.gif\"></body></html>";

size_t RequestsFor(const HttpTestServer& server, const std::string& target) {
  size_t count = 0;
  for (const RecordedRequest& request : server.Requests())
    if (request.target == target) ++count;
  return count;
}

// The map window's title: the host and its port.
std::string HostAndPort(const HttpTestServer& server) {
  return "127.0.0.1:" + std::to_string(server.Port());
}

bool Idle() {
  return OnUi([] { return !CBusyState::Active() && TheMainFrame()->IsEnabled(); });
}

// Types `address` into a New Map dialog that the test opened and presses
// Enter.
void EnterAddress(wxDialog* dialog, const std::string& address) {
  TypeInto(dialog, newmapdlg::kUrl, address);
  Tap("Return");
}

class NewMap : public ::testing::Test {
 protected:
  void SetUp() override {
    savedAddress_ = TextSetting(kOptLastDomain);
    savedPublished_ = IntSetting(kOptOpenDefaultVistrel);
    SetSetting(kOptOpenDefaultVistrel, 0);
  }
  void TearDown() override {
    SetSetting(kOptLastDomain, savedAddress_);
    SetSetting(kOptOpenDefaultVistrel, savedPublished_);
    OnUi([this] {
      document.Clear();
      return 0;
    });
  }

  StandInDocument document;

 private:
  std::string savedAddress_;
  int savedPublished_ = 1;
};

TEST_F(NewMap, MakesTheMapOfTheHomePageTheUserTypes) {
  HttpTestServer server;
  TestRoute home;
  home.body = kHomePage;
  home.delayMs = 6000;  // long enough to look at the Creating Map window
  server.Route("/", home);
  SetSetting(kOptLastDomain, "www.example.com");

  ModalRun run([this] { return RunNewMapDialog(1, document, TheMainFrame()); });
  wxDialog* dialog = WaitForDialog("New Map");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(TextOf(dialog, newmapdlg::kUrl), "www.example.com");
  EXPECT_EQ(FocusedId(), newmapdlg::kUrl);
  EXPECT_EQ(DefaultButtonOf(dialog), wxID_OK);
  EXPECT_FALSE(IsEnabled(dialog, newmapdlg::kHelp));
  Screenshot(dialog, "new-map");

  const std::string address = server.Url("/");
  EnterAddress(dialog, address);
  wxDialog* progress = WaitForDialog("Creating Map...");
  ASSERT_TRUE(progress);
  // While the engine waits, the test's calls run one at a time in the
  // busy state's pump: one look at everything.
  OnUi([&] {
    EXPECT_EQ(progress->FindWindow(creatingdlg::kAddress)->GetLabel(), address);
    EXPECT_TRUE(progress->FindWindow(wxID_CANCEL)->IsEnabled());
    EXPECT_FALSE(dialog->IsEnabled()) << "the New Map dialog waits";
    EXPECT_TRUE(CBusyState::Active() != nullptr);
  });
  Screenshot(progress, "creating-map");

  ASSERT_TRUE(run.WaitDone());
  EXPECT_EQ(run.Result(), 1);
  EXPECT_FALSE(DialogShown("Creating Map..."));
  EXPECT_TRUE(Idle());
  EXPECT_EQ(document.adopted, 1);
  ASSERT_TRUE(document.map && document.server);
  OnUi([&] {
    SITE& map = *document.map;
    EXPECT_EQ(map.Server, document.server.get());
    ASSERT_TRUE(map.HomePage);
    EXPECT_EQ(map.HomePage->bInstance, 1);
    EXPECT_EQ(map.Pages.count, 3u) << "the home page and the two it links";
    EXPECT_EQ(map.Images.count, 1u);
    EXPECT_EQ(map.bPublished, 0);
  });
  EXPECT_EQ(document.title, HostAndPort(server));
  EXPECT_EQ(TextSetting(kOptLastDomain), address);
  EXPECT_EQ(RequestsFor(server, "/"), 1u);
}

TEST_F(NewMap, AnAddressThatLeadsNowhereGivesAMapWithARedHomePage) {
  uint16_t closedPort = 0;
  {
    HttpTestServer gone;
    closedPort = gone.Port();
  }
  const struct {
    const char* what;
    std::string address;
  } cases[] = {
      {"a closed port", "http://127.0.0.1:" + std::to_string(closedPort) + "/"},
      {"no host", "http://"},
  };
  MessageBoxAnswers boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document.adopted = 0;
    ModalRun run([this] { return RunNewMapDialog(1, document, TheMainFrame()); });
    wxDialog* dialog = WaitForDialog("New Map");
    ASSERT_TRUE(dialog);
    EnterAddress(dialog, c.address);
    ASSERT_TRUE(run.WaitDone());
    EXPECT_EQ(run.Result(), 1);
    EXPECT_EQ(document.adopted, 1);
    ASSERT_TRUE(document.map);
    OnUi([&] {
      ASSERT_TRUE(document.map->HomePage);
      EXPECT_EQ(document.map->HomePage->bInstance, 0) << "shown red";
      EXPECT_EQ(document.map->Pages.count, 1u);
      EXPECT_EQ(document.map->Links.count, 0u);
    });
    EXPECT_EQ(TextSetting(kOptLastDomain), c.address);
    EXPECT_FALSE(DialogShown("Creating Map..."));
    EXPECT_TRUE(Idle());
  }
  EXPECT_TRUE(boxes.SeenBoxes().empty());
}

TEST_F(NewMap, TakesTheServersPublishedMapOnlyWhenSetting30IsOn) {
  HttpTestServer server;
  TestRoute home;
  home.body = kHomePage;
  server.Route("/", home);
  // The map the server publishes: its home page and what that links, with a
  // note of its own.
  ScratchFolder folder("published");
  const std::string published = folder.Path() + "/default.vtl";
  OnUi([&] {
    WebMap map = NewWebMap(server.Url("/"));
    map.site->HomePage->PublicNotes = map.site->Pool.Intern("Published home");
    EXPECT_EQ(map.site->WriteMap(published.c_str(), 1, nullptr, nullptr), 0);
    return 0;
  });
  TestRoute vistrel;
  vistrel.body = ReadBytes(published);
  vistrel.contentType = "application/octet-stream";
  ASSERT_FALSE(vistrel.body.empty());
  server.Route("/default.vtl", vistrel);

  for (int setting30 : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "setting 30 " << setting30);
    SetSetting(kOptOpenDefaultVistrel, setting30);
    const size_t before = server.Requests().size();
    const size_t homeBefore = RequestsFor(server, "/");
    ModalRun run([this] { return RunNewMapDialog(1, document, TheMainFrame()); });
    wxDialog* dialog = WaitForDialog("New Map");
    ASSERT_TRUE(dialog);
    EnterAddress(dialog, server.Url("/"));
    ASSERT_TRUE(run.WaitDone());
    ASSERT_EQ(run.Result(), 1);
    ASSERT_TRUE(document.map && document.map->HomePage);
    const std::vector<RecordedRequest> requests = server.Requests();
    if (setting30) {
      ASSERT_EQ(requests.size(), before + 1) << "the published map alone";
      EXPECT_EQ(requests.back().target, "/default.vtl");
      EXPECT_EQ(document.map->bPublished, 1);
      EXPECT_STREQ(document.map->HomePage->PublicNotes, "Published home");
      EXPECT_EQ(document.title, HostAndPort(server));
    } else {
      EXPECT_EQ(RequestsFor(server, "/default.vtl"), 0u);
      EXPECT_EQ(RequestsFor(server, "/"), homeBefore + 1);
      EXPECT_EQ(document.map->bPublished, 0);
    }
    OnUi([this] {
      document.Clear();
      return 0;
    });
  }
}

TEST_F(NewMap, KeepsNoPasswordOfTheAddressInSetting9OrTheMap) {
  HttpTestServer server;
  TestRoute home;
  home.body = kHomePage;
  server.Route("/", home);
  const std::string port = std::to_string(server.Port());
  ModalRun run([this] { return RunNewMapDialog(1, document, TheMainFrame()); });
  wxDialog* dialog = WaitForDialog("New Map");
  ASSERT_TRUE(dialog);
  EnterAddress(dialog, "http://ann:sesame42@127.0.0.1:" + port + "/");
  ASSERT_TRUE(run.WaitDone());
  ASSERT_EQ(run.Result(), 1);
  EXPECT_EQ(TextSetting(kOptLastDomain), "http://ann@127.0.0.1:" + port + "/");
  ScratchFolder folder("password");
  const std::string saved = folder.Path() + "/map.vtl";
  OnUi([&] {
    ASSERT_TRUE(document.map);
    EXPECT_EQ(document.map->HomePage->bInstance, 1);
    EXPECT_EQ(document.map->WriteMap(saved.c_str(), 0, nullptr, nullptr), 0);
  });
  const std::string bytes = ReadBytes(saved);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("sesame42"), std::string::npos);
  EXPECT_NE(bytes.find("ann"), std::string::npos);
}

TEST(NewMapAddress, TheSettingKeepsTheUserButNotThePassword) {
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {
      {"http://ann:sesame@host/", "http://ann@host/"},
      {"http://ann@host/", "http://ann@host/"},
      {"http://:sesame@host:81/a", "http://@host:81/a"},
      {"http://host:81/a@b:c", "http://host:81/a@b:c"},
      {"http://ann:ses@me@host/", "http://ann@host/"},
      {"ann:sesame@host", "ann@host"},
      {"http://host/", "http://host/"},
      {"http://", "http://"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AddressWithoutPassword(wxString::FromUTF8(c.given)), wxString::FromUTF8(c.kept))
        << c.given;
}

TEST_F(NewMap, OkIsTheDefaultButtonOnlyWithTheEntriesAMapNeeds) {
  // New Map: the address. Create Map: the home page's path and the domain.
  const struct {
    const char* what;
    int kind;
    const char* address;
    const char* homePath;
    const char* domain;
    bool ok;
  } cases[] = {
      {"no address", 1, "", nullptr, nullptr, false},
      {"an address", 1, "h", nullptr, nullptr, true},
      {"neither", 0, nullptr, "", "", false},
      {"the path only", 0, nullptr, "/srv/site/index.html", "", false},
      {"the domain only", 0, nullptr, "", "example.org", false},
      {"both", 0, nullptr, "/srv/site/index.html", "example.org", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool newMap = c.kind == 1;
    ModalRun run([&] { return RunNewMapDialog(c.kind, document, TheMainFrame()); });
    wxDialog* dialog = WaitForDialog(newMap ? "New Map" : "Create Map");
    ASSERT_TRUE(dialog);
    if (newMap) {
      TypeInto(dialog, newmapdlg::kUrl, c.address);
    } else {
      TypeInto(dialog, newmapdlg::kHomePath, c.homePath);
      TypeInto(dialog, newmapdlg::kDomain, c.domain);
    }
    EXPECT_EQ(IsEnabled(dialog, wxID_OK), c.ok);
    EXPECT_EQ(DefaultButtonOf(dialog), c.ok ? wxID_OK : wxID_CANCEL);
    if (!c.ok) {
      // Enter presses Cancel.
      Screenshot(dialog, std::string("incomplete-") + (newMap ? "new-map" : "create-map"));
      Tap("Return");
      ASSERT_TRUE(run.WaitDone());
      EXPECT_EQ(run.Result(), 0);
      EXPECT_EQ(document.adopted, 0);
    } else {
      ClickControl(dialog, wxID_CANCEL);
      ASSERT_TRUE(run.WaitDone());
    }
  }
}

TEST_F(NewMap, CancelEscapeAndACloseWhileTheHomePageIsHeldLeaveNothing) {
  HttpTestServer server;
  TestRoute held;
  held.body = kHomePage;
  held.delayMs = 60000;
  server.Route("/", held);
  SetSetting(kOptLastDomain, "http://before.example/");
  enum class How { kCancelButton, kEscape, kClose };
  const struct {
    const char* what;
    How how;
  } cases[] = {
      {"Cancel", How::kCancelButton},
      {"Escape", How::kEscape},
      {"the window's close", How::kClose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t asked = RequestsFor(server, "/");
    ModalRun run([this] { return RunNewMapDialog(1, document, TheMainFrame()); });
    wxDialog* dialog = WaitForDialog("New Map");
    ASSERT_TRUE(dialog);
    EnterAddress(dialog, server.Url("/"));
    wxDialog* progress = WaitForDialog("Creating Map...");
    ASSERT_TRUE(progress);
    ASSERT_TRUE(WaitFor([&] { return RequestsFor(server, "/") == asked + 1; }));
    const auto start = std::chrono::steady_clock::now();
    switch (c.how) {
      case How::kCancelButton: ClickControl(progress, wxID_CANCEL); break;
      case How::kEscape: PressKey(WXK_ESCAPE); break;
      case How::kClose: X().Close(XWindowOf(progress)); break;
    }
    ASSERT_TRUE(run.WaitDone(std::chrono::seconds(20)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(run.Result(), 0);
    EXPECT_EQ(document.adopted, 0);
    EXPECT_EQ(TextSetting(kOptLastDomain), "http://before.example/");
    EXPECT_FALSE(DialogShown("Creating Map..."));
    EXPECT_FALSE(DialogShown("New Map"));
    EXPECT_TRUE(Idle());
    EXPECT_EQ(OnUi([] { return CurrentSite(); }), nullptr) << "the half-made map is gone";
  }
}

}  // namespace
