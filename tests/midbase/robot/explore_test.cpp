// The exploring robot against the in-process test server: the limits, the
// check of links to other sites, revisits by class, the callback, and when
// a map keeps its robots rules.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "explore_fixture.h"
#include "tunings.h"
#include "fetch/http_fetch.h"
#include "fetch/worker_pool.h"
#include "http_test_server.h"
#include "web_map.h"

namespace {

// Builds a page with one anchor for each address, in the order given. A relative address is
// resolved against the page that serves it, so "a.html" on /index.html leads to /a.html.
std::string Anchors(const std::vector<std::string>& addresses) {
  std::string html = "<HTML><BODY>";
  for (const std::string& address : addresses) html += "<A HREF=\"" + address + "\">x</A>";
  return html + "</BODY></HTML>";
}

// The request counts run over the whole life of the server. A test that makes several maps from it
// sees their sum, which is why some expectations below are 2 for two rounds. The server outlives
// TearDown, so the engine stops while it is still there.
class RobotTest : public ExploreTest {
 protected:
  WebMap Map() { return NewWebMap(server.Url("/index.html")); }
  int Gets(const std::string& path) const { return CountRequests(server, "GET", path); }
  int Heads(const std::string& path) const { return CountRequests(server, "HEAD", path); }

  HttpTestServer server;
};

TEST_F(RobotTest, APageLimitOfOneEndsAtTheFirstStepWithoutAFetch) {
  server.Route("/index.html", Answer(Anchors({"a.html", "b.html", "c.html"})));
  WebMap map = Map();
  EXPECT_EQ(map.site->Explore(0, 1, 0, nullptr, nullptr, nullptr), kExploreGoesOn);
  // The home page is analysed by the time Explore returns: it and its three targets make 4 pages,
  // and the targets wait in the queue. The home page alone already fills the limit of 1, so the
  // first step empties the queue instead of fetching.
  EXPECT_EQ(map.site->Pages.count, 4u);
  EXPECT_EQ(map.site->VisitQueue.count, 3u);
  EXPECT_FALSE(map.site->ExploreStep(true));
  EXPECT_EQ(map.site->VisitQueue.count, 0u);
  EXPECT_EQ(map.site->PageLimit, 1);
  // A level limit passed as 0 is stored as -1, which means no limit.
  EXPECT_EQ(map.site->LevelLimit, -1);
  EXPECT_EQ(Gets("/a.html") + Gets("/b.html") + Gets("/c.html"), 0);
}

TEST_F(RobotTest, ALevelLimitDropsDeeperTargetsUnvisited) {
  server.Route("/index.html", Answer(Anchors({"a.html"})));
  server.Route("/a.html", Answer(Anchors({"a1.html", "index.html"})));
  server.Route("/a1.html", Answer(Anchors({"a2.html"})));
  WebMap map = Map();
  // The home page has level 1, a.html 2 and a1.html 3. With a limit of 2, a.html is still fetched
  // and analysed, which puts a1.html into the map, but a1.html itself is only taken off the queue.
  map.site->Explore(0, 0, 2, nullptr, nullptr, nullptr);
  EXPECT_EQ(StepToEnd(*map.site), 2);  // a.html, then a1.html dropped
  EXPECT_EQ(map.site->VisitQueue.count, 0u);
  EXPECT_EQ(Gets("/a.html"), 1);
  EXPECT_EQ(Gets("/a1.html"), 0);
  PAGE* deep = As<PAGE>(FindObject(*map.site, server.Url("/a1.html")));
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->Level, 3);
  // bDynamic stays 1 on an object that the robot has not visited with success; a completed visit
  // sets it to 0.
  EXPECT_EQ(deep->bDynamic, 1);
  EXPECT_EQ(deep->ObjectURL->status, kStatusNoAnswer);
}

TEST_F(RobotTest, LinksToOtherSitesGetOneHeaderRequestOnlyWhenChecked) {
  // Declared outside the loop, so its counts cover both rounds. One request for each address in
  // total means that the round without the check sent none.
  HttpTestServer other;
  other.Route("/page.html", Answer(Anchors({"deeper.html"})));
  other.Route("/gone.html", Answer("no", 404));
  for (const uint8_t check : {0, 1}) {
    SCOPED_TRACE(check);
    server.Route("/index.html", Answer(Anchors({other.Url("/page.html"), other.Url("/gone.html")})));
    WebMap map = Map();
    map.site->Explore(check, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(*map.site);
    EXPECT_EQ(map.site->bCheckExternal, check);
    DocumentObject* page = FindObject(*map.site, other.Url("/page.html"));
    DocumentObject* gone = FindObject(*map.site, other.Url("/gone.html"));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(page->ObjectURL->status, check ? 200u : 111u);
    EXPECT_EQ(gone->ObjectURL->status, check ? 404u : 111u);
    // A target that was not checked counts as present; only an answer such as 404 marks it
    // missing.
    EXPECT_EQ(gone->bInstance, check ? 0 : 1);
    EXPECT_EQ(page->bDynamic, 1);  // checked, never analysed
  }
  EXPECT_EQ(CountRequests(other, "HEAD", "/page.html"), 1);
  EXPECT_EQ(CountRequests(other, "HEAD", "/gone.html"), 1);
  // Two requests in all: the other site was not asked for its robots.txt, and the link to
  // deeper.html on its page was not followed.
  EXPECT_EQ(other.Requests().size(), 2u);
}

TEST_F(RobotTest, RevisitsRequestImagesGatewaysAndMediaByClass) {
  const std::string home = "<HTML><BODY><IMG SRC=\"pic.gif\"><A HREF=\"run.cgi\">run</A>"
                           "<A HREF=\"clip.mpg\">clip</A><A HREF=\"mailto:me@example.org\">me</A>"
                           "</BODY></HTML>";
  server.Route("/index.html", Answer(home));
  server.Route("/pic.gif", Answer(std::string(100, 'g'), 200, "image/gif"));
  server.Route("/run.cgi", Answer("ok"));
  server.Route("/clip.mpg", Answer(std::string(300, 'm'), 200, "video/mpeg"));
  ScratchFolder mirror("mirror");
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    WebMap map = NewWebMap(server.Url("/index.html"), keep, mirror.Path().c_str());
    SITE& s = *map.site;
    s.Explore(0, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(s);
    IMAGE* image = As<IMAGE>(FindObject(s, server.Url("/pic.gif")));
    GATEWAY* gateway = As<GATEWAY>(FindObject(s, server.Url("/run.cgi")));
    MEDIA* media = As<MEDIA>(FindObject(s, server.Url("/clip.mpg")));
    ASSERT_TRUE(image && gateway && media);
    EXPECT_EQ(image->Size, 100);
    // Only the image adds to the page's total. The 300 bytes of the clip, which is merely linked,
    // are left out.
    EXPECT_EQ(s.HomePage->TotalSize, s.HomePage->PageSize + 100);
    for (DocumentObject* object : {static_cast<DocumentObject*>(image),
                                   static_cast<DocumentObject*>(gateway),
                                   static_cast<DocumentObject*>(media)}) {
      EXPECT_EQ(object->bDynamic, 0);
      EXPECT_EQ(object->bInstance, 1);
      EXPECT_EQ(object->ObjectURL->status, kStatusHttpOk);
    }
    INTERNET* mail = s.Internet.head;
    ASSERT_NE(mail, nullptr);
    // A mail address is recorded, but there is nothing to request, so it stays without an answer
    // and still counts as present.
    EXPECT_EQ(mail->ObjectURL->status, kStatusNoAnswer);
    EXPECT_EQ(mail->bInstance, 1);
  }
  // Without copies images and media get header requests; with them, whole.
  EXPECT_EQ(Heads("/pic.gif"), 1);
  EXPECT_EQ(Gets("/pic.gif"), 1);
  EXPECT_EQ(Heads("/clip.mpg"), 1);
  EXPECT_EQ(Gets("/clip.mpg"), 1);
  // The gateway gets a header request in both rounds, whether copies are kept or not, and is never
  // fetched whole.
  EXPECT_EQ(Heads("/run.cgi"), 2);
  EXPECT_EQ(Gets("/run.cgi"), 0);
}

TEST_F(RobotTest, AnsweredObjectsAreNotRequestedAgainAndAFailedOneIsLeftAsRecorded) {
  server.Route("/index.html", Answer("<IMG SRC=\"pic.gif\"><IMG SRC=\"lost.gif\">" +
                                     Anchors({"run.cgi", "clip.mpg"})));
  server.Route("/pic.gif", Answer("gif", 200, "image/gif"));
  server.Route("/run.cgi", Answer("ok"));
  server.Route("/clip.mpg", Answer("clip", 200, "video/mpeg"));
  WebMap map = Map();
  SITE& s = *map.site;
  // The second exploration queues the home page's children again. What the first one settled must
  // cost no further request.
  for (int exploration = 0; exploration < 2; ++exploration) {
    s.Explore(0, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(s);
  }
  for (const char* path : {"/pic.gif", "/run.cgi", "/clip.mpg"}) {
    EXPECT_EQ(Heads(path), 1) << path;
  }
  EXPECT_EQ(Heads("/lost.gif"), 2);  // tried again by the second exploration
  EXPECT_EQ(Gets("/index.html"), 1);  // analysed once, its children queued twice
  IMAGE* lost = As<IMAGE>(FindObject(s, server.Url("/lost.gif")));
  EXPECT_EQ(lost->bInstance, 0);
  EXPECT_EQ(lost->ObjectURL->status, kStatusHttpNotFound);
  EXPECT_EQ(lost->Size, -1);
  EXPECT_EQ(lost->bDynamic, 1);
  // One image of unknown size makes the total unknown, although the size of pic.gif is known. A
  // partial sum would look like a real total.
  EXPECT_EQ(s.HomePage->TotalSize, kUnknownSize);
}

TEST_F(RobotTest, AnImageRecomputesTheTotalSizeOfEveryPageThatReachesIt) {
  // The second page shows the image before the image's own visit; the home
  // page's first discoveries hold an image of unknown size before it.
  server.Route("/index.html",
               Answer(Anchors({"b.html"}) + "<IMG SRC=\"lost.gif\"><IMG SRC=\"pic.gif\">"));
  server.Route("/b.html", Answer("<IMG SRC=\"pic.gif\">"));
  server.Route("/pic.gif", Answer(std::string(100, 'g'), 200, "image/gif"));
  WebMap map = Map();
  SITE& s = *map.site;
  s.Explore(0, 0, 0, nullptr, nullptr, nullptr);
  StepToEnd(s);
  PAGE* b = As<PAGE>(FindObject(s, server.Url("/b.html")));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(As<IMAGE>(FindObject(s, server.Url("/pic.gif")))->Size, 100);
  // The visit to pic.gif recomputes this total, but lost.gif has no size, so the result must stay
  // unknown rather than become the page's size plus 100.
  EXPECT_EQ(s.HomePage->TotalSize, kUnknownSize);
  // The home page is analysed first and so is the one that discovers pic.gif. The page b.html only
  // refers to it, and its total stays its own size.
  EXPECT_EQ(b->TotalSize, b->PageSize);  // the image is no first discovery of b
}

TEST_F(RobotTest, AStartPageIsExploredFromInsteadOfTheHomePage) {
  server.Route("/index.html", Answer(Anchors({"a.html", "b.html"})));
  server.Route("/a.html", Answer(Anchors({"a1.html"})));
  WebMap map = Map();
  SITE& s = *map.site;
  s.Explore(0, 0, 0, nullptr, nullptr, nullptr);
  StepToEnd(s);
  // Noted after the first exploration, so the last check sees only what the second one adds.
  const int homeGets = Gets("/index.html");
  PAGE* a = As<PAGE>(FindObject(s, server.Url("/a.html")));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(s.Explore(0, 0, 0, nullptr, nullptr, a), kExploreGoesOn);
  // Starting from the home page would have queued a.html and b.html. A single entry, a1.html,
  // shows that the children of the given page were taken.
  ASSERT_EQ(s.VisitQueue.count, 1u);
  EXPECT_EQ(s.VisitQueue.head->data->Referenced, FindObject(s, server.Url("/a1.html")));
  StepToEnd(s);
  EXPECT_EQ(Gets("/index.html"), homeGets);
}

struct CallbackScript {
  int goOnCalls;  // answers of 1 before another answer
  int answer;
  std::vector<std::vector<uint32_t>> calls;
};

int Scripted(void* context, int state, uint32_t pages, uint32_t links, uint32_t images,
             uint32_t gateways, uint32_t internet, uint32_t media) {
  auto& script = *static_cast<CallbackScript*>(context);
  script.calls.push_back({uint32_t(state), pages, links, images, gateways, internet, media});
  // The call has already been recorded when its number is compared. With goOnCalls 2 the first and
  // second calls answer 1 and the third gives the final answer; with 0 the first call ends it.
  return static_cast<int>(script.calls.size()) <= script.goOnCalls ? 1 : script.answer;
}

TEST_F(RobotTest, TheCallbackStepsWhileItAnswersOneAndEndsTheExploration) {
  const struct {
    int goOnCalls;
    int answer;
    int visited;  // pages fetched after the home page
  } cases[] = {{0, 0, 0}, {0, 2, 0}, {2, 0, 1}, {10, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goOnCalls);
    // A new server for each row, so that the counts start from zero.
    HttpTestServer fresh;
    fresh.Route("/index.html", Answer("<IMG SRC=\"p.gif\">" + Anchors({"a.html", "b.html", "c.html"})));
    fresh.Route("/a.html", Answer("<A HREF=\"mailto:x@example.org\">x</A>"));
    WebMap map = NewWebMap(fresh.Url("/index.html"));
    CallbackScript script{c.goOnCalls, c.answer, {}};
    EXPECT_EQ(map.site->Explore(0, 0, 0, &Scripted, &script, nullptr), kExploreEnded);
    // Ending early also drops what was still waiting; nothing is left over for a later
    // exploration.
    EXPECT_EQ(map.site->VisitQueue.count, 0u);
    ASSERT_FALSE(script.calls.empty());
    // pages, links, images, gateways, internet services, media
    EXPECT_EQ(script.calls[0], (std::vector<uint32_t>{1, 4, 4, 1, 0, 0, 0}));
    int visited = 0;
    for (const char* path : {"/a.html", "/b.html", "/c.html"}) {
      visited += CountRequests(fresh, "GET", path);
    }
    EXPECT_EQ(visited, c.visited);
  }
}

// ---- Robots rules ------------------------------------------------------

struct RobotsCase {
  const char* name;
  TestRoute robots;
  // Whether the map holds on to its rules afterwards. If it does, the second exploration does not
  // ask for robots.txt again.
  bool kept;
  // Whether the rules bar /private/. Rules can be kept and yet bar nothing, as after a 404.
  bool obeyed;
};

TEST_F(RobotTest, AMapKeepsItsRobotsRulesOnlyAfterADefiniteAnswer) {
  // The malformed file has a Disallow line with no User-agent line before it, so it applies to no
  // robot. Server errors and a dropped connection leave the question open, and the map keeps
  // nothing.
  const RobotsCase cases[] = {
      {"read", Answer("User-agent: *\nDisallow: /private/\n", 200, "text/plain"), true, true},
      {"malformed", Answer("Disallow: /\n", 200, "text/plain"), true, false},
      {"404", Answer("none", 404), true, false},
      {"403", Answer("no", 403), true, false},
      {"500", Answer("busy", 500), false, false},
      {"503", Answer("busy", 503), false, false},
      {"no answer", Dropped(), false, false},
  };
  for (const RobotsCase& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer site;
    site.Route("/robots.txt", c.robots);
    site.Route("/index.html", Answer(Anchors({"private/x.html"})));
    site.Route("/private/x.html", Answer("x"));
    WebMap map = NewWebMap(site.Url("/index.html"));
    SITE& s = *map.site;
    s.Explore(0, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(s);
    ASSERT_EQ(s.RobotRules != nullptr, c.kept);
    if (s.RobotRules) {
      EXPECT_EQ(s.RobotRules->IsObeyed(), c.obeyed);
    }
    // Where no rules are in force, the private page is fetched like any other.
    EXPECT_EQ(CountRequests(site, "GET", "/private/x.html"), c.obeyed ? 0 : 1);
    s.Explore(0, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(s);
    // One request serves both explorations when the rules were kept; otherwise the second has to
    // ask again.
    EXPECT_EQ(CountRequests(site, "GET", "/robots.txt"), c.kept ? 1 : 2);
  }
}

// Cancels the first fetch made while it is installed, then lets every fetch
// run.
int CancelOnce(PumpDescriptor* descriptor) {
  int& calls = *static_cast<int*>(descriptor->context);
  // The counter is raised before the comparison: the first call finds 1 and cancels, the later
  // ones find 2 or more and go on.
  descriptor->continueFlag = ++calls == 1 ? 0 : 1;
  return 0;
}

TEST_F(RobotTest, ACancelledOrTimedOutRobotsFetchIsLoadedAfreshNextTime) {
  for (const bool timeOut : {false, true}) {
    SCOPED_TRACE(timeOut);
    HttpTestServer site;
    // The delay keeps the fetch waiting long enough to be cancelled or given up. The rules bar the
    // whole site, so they show clearly once they are loaded.
    site.Route("/robots.txt", Delayed("User-agent: *\nDisallow: /\n", 1500));
    site.Route("/index.html", Answer("home"));
    int calls = 0;
    PumpDescriptor hook;
    hook.pump = &CancelOnce;
    hook.context = &calls;
    WebMap map = NewWebMap(site.Url("/index.html"));
    SITE& s = *map.site;
    if (timeOut) {
      // One round lets the engine itself give up after a single slice of waiting, the other
      // cancels through the hook. Both are set after the map is made, so only the exploration
      // meets them.
      Restart(GiveUpAfterSlices(1));
    } else {
      SetFetchWaitHook(&hook);
    }
    s.Explore(0, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(s);
    EXPECT_EQ(s.RobotRules, nullptr);
    EXPECT_EQ(s.HomePage->bInstance, 1);  // nothing refused meanwhile
    // The usual patience must be back before the second exploration, or it would give up on the
    // slow answer again.
    if (timeOut) Restart();
    SetFetchWaitHook(nullptr);
    s.Explore(0, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(s);
    ASSERT_NE(s.RobotRules, nullptr);
    EXPECT_TRUE(s.RobotRules->IsObeyed());
  }
}

// Keeps the last status prompt, so that a pump can tell which fetch waits.
class PromptServices : public EngineServices {
 public:
  void SetStatusPrompt(const char* text) override { last = text; }
  std::string last;
};

// Cancels every fetch of the slow image (the context: the PromptServices).
int CancelSlowImage(PumpDescriptor* descriptor) {
  const auto& prompts = *static_cast<PromptServices*>(descriptor->context);
  // Only a fetch announced by a prompt naming slow.gif is cancelled. This relies on the prompt
  // being set before the wait begins, since the hook has no other sign of which fetch is waiting.
  descriptor->continueFlag = prompts.last.find("slow.gif") == std::string::npos ? 1 : 0;
  return 0;
}

TEST_F(RobotTest, ATimedOutVisitIsNotFoundACancelledOneIsFoundAndTheRobotGoesOn) {
  server.Route("/index.html", Answer("<IMG SRC=\"slow.gif\">" + Anchors({"next.html"})));
  server.Route("/slow.gif", Delayed("gif", 1500));
  server.Route("/next.html", Answer("next"));
  PromptServices recording;
  // Takes the place of the fixture's services, so that the prompts reach the object that the hook
  // reads.
  SetEngineServices(&recording);
  for (const bool timeOut : {true, false}) {
    SCOPED_TRACE(timeOut);
    WebMap map = Map();
    PumpDescriptor hook;
    hook.pump = &CancelSlowImage;
    hook.context = &recording;
    if (timeOut) {
      Restart(GiveUpAfterSlices(1));
    } else {
      SetFetchWaitHook(&hook);
    }
    map.site->Explore(0, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(*map.site);
    if (timeOut) Restart();
    SetFetchWaitHook(nullptr);
    IMAGE* slow = As<IMAGE>(FindObject(*map.site, server.Url("/slow.gif")));
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->ObjectURL->status, kStatusNoAnswer);
    // Giving up marks the image missing, while a cancelled fetch tells nothing about it and leaves
    // it present. The status is the same in both cases, so only this field tells them apart.
    EXPECT_EQ(slow->bInstance, timeOut ? 0 : 1);
    EXPECT_EQ(slow->bDynamic, 1);
    // The next page was visited after the image had failed, so the failure did not end the
    // exploration.
    EXPECT_EQ(FindObject(*map.site, server.Url("/next.html"))->bDynamic, 0);
  }
  EXPECT_EQ(Gets("/next.html"), 2);
}

TEST_F(RobotTest, AMapOfALocalTreeLoadsNoRobotsFileButChecksOtherSites) {
  // The tree is known by the address of a loopback server, which would see
  // any request for its robots.txt.
  HttpTestServer own;
  own.Route("/robots.txt", Answer("User-agent: *\nDisallow: /\n", 200, "text/plain"));
  // Cuts off the seven characters of the scheme, which leaves host and port.
  const std::string domain = own.Url("").substr(std::string("http://").size());
  ScratchFolder tree("tree");
  std::ofstream(tree.Path() + "/index.html") << Anchors({server.Url("/page.html"), "local.html"});
  std::ofstream(tree.Path() + "/local.html") << "local";
  server.Route("/page.html", Answer("there"));
  WebMap map = NewLocalTreeMap(domain, tree.Path(), "index.html");
  SITE& s = *map.site;
  s.Explore(1, 0, 0, nullptr, nullptr, nullptr);
  StepToEnd(s);
  EXPECT_EQ(s.RobotRules, nullptr);
  // Pages of the tree are read from the folder, so the server behind its address sees no request
  // at all, not even for robots.txt.
  EXPECT_TRUE(own.Requests().empty());
  EXPECT_EQ(Heads("/page.html"), 1);
  // The header request is the only one: the other site's robots.txt was not asked for either.
  EXPECT_EQ(server.Requests().size(), 1u);
  PAGE* local = As<PAGE>(FindObject(s, own.Url("/local.html")));
  ASSERT_NE(local, nullptr);
  // The local page was analysed from its file, without any server answering for it.
  EXPECT_EQ(local->bDynamic, 0);
  EXPECT_EQ(local->bInstance, 1);
}

}  // namespace
