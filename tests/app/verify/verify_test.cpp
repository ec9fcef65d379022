// The Verify Links dialogs as their user meets them: the choice of links
// (kept in settings 19 and 20 only when the user presses Verify), the
// verification of an explored map against nginx after a page was removed,
// the count of links walked, a choice of no links at all, and Cancel,
// Escape and a close while the test server holds a header request.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/busy_state.h"
#include "core/settings.h"
#include "dialog_support.h"
#include "dialogs/verify/verify_links.h"
#include "dialogs/verify/verify_links_dlg.h"
#include "dialogs/verify/verifying_links_dlg.h"
#include "frame/main_frame.h"
#include "http_test_server.h"
#include "nginx_fixture.h"
#include "scratch_folder.h"
#include "web_map.h"

namespace fs = std::filesystem;

namespace {

using namespace dlgtest;
using namespace gui;

TestRoute Answer(const std::string& body, const std::string& contentType = "text/html") {
  TestRoute route;
  route.body = body;
  route.contentType = contentType;
  return route;
}

// A map made and explored on the user-interface thread, and deleted there.
struct ExploredMap {
  // Returns once exploring has ended: steps are taken only if Explore() gives 1, and the loop does
  // its work in its condition, stopping at the first ExploreStep() that gives false.
  explicit ExploredMap(const std::string& home) {
    OnUi([&] {
      map = NewWebMap(home);
      if (map.site->Explore(1, 0, 0, nullptr, nullptr, nullptr) == 1) {
        while (map.site->ExploreStep(true)) {
        }
      }
    });
  }
  // Both pointers are emptied here, the site first, because the member `map` itself is destroyed
  // after this body, on the thread that owns the object. By then it holds nothing that would have
  // to be deleted on the user-interface thread.
  ~ExploredMap() {
    OnUi([this] {
      map.site.reset();
      map.server.reset();
    });
  }
  SITE& Site() { return *map.site; }
  WebMap map;
};

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// server can read it whole right after the call. The folder must exist already.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The pages of the verified site; `other` is the address of a page on a
// second server.
struct SitePages {
  // Six different targets come out of these pages: index.html, a.html, b.html, c.html, logo.gif
  // and `other`. b.html is linked from three of them (index, a and c), so removing it affects
  // several links but one target.
  explicit SitePages(const std::string& other) {
    files = {
        {"index.html", "<html><a href=\"a.html\">A</a> <a href=\"b.html\">B</a> "
                       "<a href=\"c.html\">C</a> <img src=\"logo.gif\"> "
                       "<a href=\"" + other + "\">Elsewhere</a></html>"},
        {"a.html", "<html><a href=\"b.html\">B</a> <a href=\"index.html\">Home</a></html>"},
        {"b.html", "<html><a href=\"c.html\">C</a></html>"},
        {"c.html", "<html><a href=\"b.html\">B again</a></html>"},
        {"logo.gif", "GIF89a"},
    };
  }
  void Write(const std::string& folder) const {
    for (const auto& [name, body] : files) WriteFile(folder + "/" + name, body);
  }
  std::vector<std::pair<std::string, std::string>> files;
};

// A null object, a null URL and a null text all give "", since a std::string must not be built
// from a null pointer. Links without a target can therefore be compared with an address without a
// check first.
std::string UrlOf(const DocumentObject* object) {
  const char* text = object && object->ObjectURL ? object->ObjectURL->CanonicalText() : nullptr;
  return text ? text : "";
}

// Each link target once, with whether it was found.
std::map<std::string, bool> TargetsFound(SITE& site) {
  // Keyed by address, so links that share a target fall together into one entry, and links without
  // a target are left out. It walks the live map, so callers run it inside OnUi().
  std::map<std::string, bool> found;
  for (LINK* link : site.Links)
    if (link->Referenced) found[UrlOf(link->Referenced)] = link->Referenced->bInstance == 1;
  return found;
}

// The server's record keeps growing, and exploring adds to it too, so callers compare this count
// with one taken earlier instead of with zero.
size_t HeadRequests(const HttpTestServer& server) {
  size_t count = 0;
  for (const RecordedRequest& request : server.Requests())
    if (request.method == "HEAD") ++count;
  return count;
}

// Settings 19 and 20, put back at the end.
class VerifyLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOnSite_ = IntSetting(kOptVerifyOnsiteLinks);
    savedOffSite_ = IntSetting(kOptVerifyOffsiteLinks);
  }
  // Runs after a failed ASSERT in the test body as well, so a test that stops early doesn't leave
  // its choices to the next one.
  void TearDown() override {
    SetSetting(kOptVerifyOnsiteLinks, savedOnSite_);
    SetSetting(kOptVerifyOffsiteLinks, savedOffSite_);
  }

  // The Verify Links command on `site`, with the main frame as parent.
  static int RunCommand(SITE& site) {
    // The bool becomes 1 or 0 because ModalRun hands back an int: 1 when the command reports true,
    // 0 when it reports false.
    return RunVerifyLinks(site, TheMainFrame()) ? 1 : 0;
  }

 private:
  int savedOnSite_ = 1, savedOffSite_ = 1;
};

TEST_F(VerifyLinks, ThePageRemovedFromTheServedTreeTurnsExactlyItsTargetRed) {
  HttpTestServer other;
  other.Route("/elsewhere.html", Answer("<html>elsewhere</html>"));
  ScratchFolder folder("verified-site");
  // The second server has to be up before the pages are written, as its address with its port goes
  // into index.html.
  const SitePages pages(other.Url("/elsewhere.html"));
  pages.Write(folder.Path());
  NginxFixture nginx(folder.Path());
  ASSERT_TRUE(nginx.Running()) << nginx.Error();
  ExploredMap map(nginx.Url("/index.html"));
  std::map<std::string, bool> before = OnUi([&] { return TargetsFound(map.Site()); });
  ASSERT_EQ(before.size(), 6u);
  for (const auto& [url, found] : before) EXPECT_TRUE(found) << url;
  // Exploring may already have asked the second server for its page, so the check at the end is
  // against this count.
  const size_t otherAsked = other.Requests().size();

  // Removed after exploring, so the map still holds b.html as found and only the verification can
  // change that.
  fs::remove(folder.Path() + "/b.html");
  SetSetting(kOptVerifyOnsiteLinks, 1);
  SetSetting(kOptVerifyOffsiteLinks, 0);
  // The command stays inside its modal dialogs until they close, so it runs through ModalRun while
  // this thread plays the user.
  ModalRun run([&] { return RunCommand(map.Site()); });
  wxDialog* options = WaitForDialog("Verify Links");
  ASSERT_TRUE(options);
  EXPECT_TRUE(IsChecked(options, verifydlg::kOnSite));
  EXPECT_FALSE(IsChecked(options, verifydlg::kOffSite));
  EXPECT_FALSE(IsEnabled(options, verifydlg::kQuillmarks));
  EXPECT_EQ(DefaultButtonOf(options), wxID_OK);
  Screenshot(options, "options");
  Tap("Return");  // Verify
  ASSERT_TRUE(run.WaitDone());
  EXPECT_EQ(run.Result(), 1);
  EXPECT_FALSE(DialogShown("Verifying Links..."));

  const std::map<std::string, bool> after = OnUi([&] { return TargetsFound(map.Site()); });
  // The page on the other server is expected to stay found too: off-site links are switched off,
  // so its earlier state stands.
  for (const auto& [url, found] : after)
    EXPECT_EQ(found, url != nginx.Url("/b.html")) << url;
  OnUi([&] {
    // Several links lead to b.html, and each one is checked. A link without a target gives "" from
    // UrlOf() and is passed over before Referenced is used.
    for (LINK* link : map.Site().Links)
      if (UrlOf(link->Referenced) == nginx.Url("/b.html")) {
        EXPECT_EQ(link->Referenced->ObjectURL->status, 404u);
      }
  });
  EXPECT_EQ(other.Requests().size(), otherAsked) << "links to other sites were not chosen";
  EXPECT_TRUE(OnUi([] { return CBusyState::Active() == nullptr; }));
}

TEST_F(VerifyLinks, TheCountShowsTheLinksWalked) {
  HttpTestServer other;
  other.Route("/elsewhere.html", Answer("<html>elsewhere</html>"));
  ScratchFolder folder("counted-site");
  SitePages(other.Url("/elsewhere.html")).Write(folder.Path());
  NginxFixture nginx(folder.Path());
  ASSERT_TRUE(nginx.Running()) << nginx.Error();
  ExploredMap map(nginx.Url("/index.html"));
  const uint32_t links = OnUi([&] { return map.Site().Links.count; });
  ASSERT_GT(links, 5u);
  const size_t otherAsked = other.Requests().size();
  wxString count;
  ModalRun run([&] {
    // The dialog is opened directly, without the options dialog before it, so the two choices are
    // set as fields here instead of being read from the settings.
    CVerifyingLinksDlg dialog(map.Site(), TheMainFrame());
    dialog.onSite = 1;
    dialog.offSite = 1;
    const int result = dialog.ShowModal();
    // The label is read after ShowModal() returns but before the dialog goes out of scope, while
    // its child windows still exist.
    count = dialog.FindWindow(verifyingdlg::kCount)->GetLabel();
    return result;
  });
  ASSERT_TRUE(run.WaitDone());
  EXPECT_EQ(run.Result(), wxID_OK);
  EXPECT_EQ(count, wxString::Format("%u", links));
  // One link in the pages leads to the other server, so with off-site links chosen exactly one
  // request is added to those made while exploring.
  EXPECT_EQ(other.Requests().size(), otherAsked + 1) << "one header request to the other site";
  EXPECT_EQ(other.Requests().back().method, "HEAD");
}

TEST_F(VerifyLinks, WithBothBoxesClearedNothingIsRequestedAndTheDialogCloses) {
  HttpTestServer server;
  server.Route("/", Answer("<html><a href=\"a.html\">A</a> <img src=\"i.gif\"></html>"));
  server.Route("/a.html", Answer("<html><a href=\"/\">Home</a></html>"));
  server.Route("/i.gif", Answer("GIF89a", "image/gif"));
  ExploredMap map(server.Url("/"));
  const size_t asked = server.Requests().size();
  SetSetting(kOptVerifyOnsiteLinks, 1);
  SetSetting(kOptVerifyOffsiteLinks, 1);
  ModalRun run([&] { return RunCommand(map.Site()); });
  wxDialog* options = WaitForDialog("Verify Links");
  ASSERT_TRUE(options);
  PressKey('O', wxMOD_ALT);  // "&OnSite Links"
  // The key press is handled later on the user-interface thread, so the test waits for the box to
  // change before it sends the next key.
  EXPECT_TRUE(UiWaitFor([&] { return !IsChecked(options, verifydlg::kOnSite); }));
  PressKey('F', wxMOD_ALT);  // "O&ffSite Links"
  EXPECT_TRUE(UiWaitFor([&] { return !IsChecked(options, verifydlg::kOffSite); }));
  ClickControl(options, wxID_OK);
  ASSERT_TRUE(run.WaitDone());
  // The result tells that Verify was pressed, not that anything was requested: it is 1 even with
  // no links chosen.
  EXPECT_EQ(run.Result(), 1);
  EXPECT_EQ(server.Requests().size(), asked);
  EXPECT_EQ(IntSetting(kOptVerifyOnsiteLinks), 0);
  EXPECT_EQ(IntSetting(kOptVerifyOffsiteLinks), 0);
}

TEST_F(VerifyLinks, TheSettingsChangeOnlyWhenTheUserPressesVerify) {
  uint16_t closedPort = 0;
  {
    // The server lives just long enough to name a port. Once the block ends nothing of this test
    // listens there, so the map's home page can't be fetched.
    HttpTestServer gone;
    closedPort = gone.Port();
  }
  // No links: a verification with nothing to do.
  ExploredMap map("http://127.0.0.1:" + std::to_string(closedPort) + "/");
  enum class End { kCancel, kEscape, kVerify };
  const struct {
    const char* what;
    int onSite, offSite;  // settings 19 and 20 at opening
    bool toggleOnSite, toggleOffSite;
    End end;
  } cases[] = {
      {"both on, changed, Cancel", 1, 1, true, false, End::kCancel},
      {"both off, changed, Escape", 0, 0, true, true, End::kEscape},
      {"on-site only, changed, Verify", 1, 0, true, true, End::kVerify},
      {"off-site only, unchanged, Verify", 0, 1, false, false, End::kVerify},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSetting(kOptVerifyOnsiteLinks, c.onSite);
    SetSetting(kOptVerifyOffsiteLinks, c.offSite);
    ModalRun run([&] { return RunCommand(map.Site()); });
    wxDialog* options = WaitForDialog("Verify Links");
    ASSERT_TRUE(options);
    EXPECT_EQ(IsChecked(options, verifydlg::kOnSite), c.onSite != 0);
    EXPECT_EQ(IsChecked(options, verifydlg::kOffSite), c.offSite != 0);
    if (c.toggleOnSite) ClickControl(options, verifydlg::kOnSite);
    if (c.toggleOffSite) ClickControl(options, verifydlg::kOffSite);
    // A toggle flips the opening state. In the third case on-site goes from 1 to off and off-site
    // from 0 to on, so Verify must store 0 and 1.
    const bool onSite = (c.onSite != 0) != c.toggleOnSite;
    const bool offSite = (c.offSite != 0) != c.toggleOffSite;
    // Waits until the clicks have taken effect, so that the dialog isn't ended with a box still in
    // its old state.
    EXPECT_TRUE(UiWaitFor([&] {
      return IsChecked(options, verifydlg::kOnSite) == onSite &&
             IsChecked(options, verifydlg::kOffSite) == offSite;
    }));
    switch (c.end) {
      case End::kCancel: ClickControl(options, wxID_CANCEL); break;
      case End::kEscape: Tap("Escape"); break;
      case End::kVerify: ClickControl(options, wxID_OK); break;
    }
    ASSERT_TRUE(run.WaitDone());
    const bool verified = c.end == End::kVerify;
    EXPECT_EQ(run.Result(), verified ? 1 : 0);
    // After Cancel or Escape the opening values must still stand: in the first case the on-site
    // box is cleared, yet the setting stays 1.
    EXPECT_EQ(IntSetting(kOptVerifyOnsiteLinks), verified ? int{onSite} : c.onSite);
    EXPECT_EQ(IntSetting(kOptVerifyOffsiteLinks), verified ? int{offSite} : c.offSite);
  }
}

TEST_F(VerifyLinks, CancelEscapeAndACloseGiveUpTheHeldRequestAtOnce) {
  HttpTestServer server;
  const std::string home =
      "<html><a href=\"held.html\">Held</a> <a href=\"a.html\">A</a> <a href=\"b.html\">B</a>"
      "</html>";
  server.Route("/", Answer(home));
  for (const char* path : {"/held.html", "/a.html", "/b.html"})
    server.Route(path, Answer("<html>page</html>"));
  ExploredMap map(server.Url("/"));
  // From now on the server holds the first target's answer for a minute.
  TestRoute held;
  held.body = "<html>page</html>";
  held.delayMs = 60000;
  // Replaces the quick answer only after the map is explored; otherwise exploring itself would
  // wait the full minute.
  server.Route("/held.html", held);
  SetSetting(kOptVerifyOnsiteLinks, 1);
  SetSetting(kOptVerifyOffsiteLinks, 1);

  enum class How { kCancelOnce, kCancelTwice, kEscape, kClose };
  const struct {
    const char* what;
    How how;
  } cases[] = {
      {"Cancel", How::kCancelOnce},
      {"Cancel twice", How::kCancelTwice},
      {"Escape", How::kEscape},
      {"the window's close", How::kClose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew in each round, because the requests of earlier rounds stay in the server's
    // record.
    const size_t heads = HeadRequests(server);
    ModalRun run([&] { return RunCommand(map.Site()); });
    wxDialog* options = WaitForDialog("Verify Links");
    ASSERT_TRUE(options);
    Tap("Return");
    wxDialog* verifying = WaitForDialog("Verifying Links...");
    ASSERT_TRUE(verifying);
    // Gives up only once the server has recorded the header request, so that each way of ending
    // meets a request that is really under way.
    ASSERT_TRUE(WaitFor([&] { return HeadRequests(server) == heads + 1; }));
    EXPECT_EQ(server.Requests().back().target, "/held.html");
    if (c.how == How::kCancelOnce) Screenshot(verifying, "verifying");
    // The clock starts after the screenshot, so the time that takes doesn't count against the
    // limit.
    const auto start = std::chrono::steady_clock::now();
    switch (c.how) {
      case How::kCancelOnce: ClickControl(verifying, wxID_CANCEL); break;
      case How::kCancelTwice:
        // The second click comes without waiting for the first to be handled, so it may reach a
        // dialog that is already giving up.
        ClickControl(verifying, wxID_CANCEL);
        ClickControl(verifying, wxID_CANCEL);
        break;
      case How::kEscape: PressKey(WXK_ESCAPE); break;
      case How::kClose: X().Close(XWindowOf(verifying)); break;
    }
    ASSERT_TRUE(run.WaitDone(std::chrono::seconds(20)));
    // Far below the 60 seconds the answer is held, so passing shows that the request was broken
    // off and not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Still 1, because Verify was pressed in the options dialog; giving up the second dialog
    // doesn't turn the command's result into 0.
    EXPECT_EQ(run.Result(), 1);
    EXPECT_FALSE(DialogShown("Verifying Links..."));
    // The links to a.html and b.html were still to come, so a walk that went on after giving up
    // would raise this count.
    EXPECT_EQ(HeadRequests(server), heads + 1) << "no link after the given-up one";
    OnUi([&] {
      for (LINK* link : map.Site().Links) {
        if (UrlOf(link->Referenced) != server.Url("/held.html")) continue;
        // The target also has to stay found for the rounds that follow, which run on the same map.
        EXPECT_EQ(link->Referenced->bInstance, 1) << "a cancelled request keeps the target found";
        EXPECT_EQ(link->Referenced->ObjectURL->status, 111u);
      }
    });
    EXPECT_TRUE(OnUi([] { return CBusyState::Active() == nullptr; }));
  }
}

}  // namespace
