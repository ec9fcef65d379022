// Link verification against the in-process test server: one header request
// per target, the sorts of links, only unverified, the callback and its
// stop, robots rules, internet services and virtual links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explore_fixture.h"
#include "http_test_server.h"
#include "progress_recorder.h"
#include "web_map.h"

namespace {

// The verification's progress: its calls, whether the work record was
// there at each, and answers that go on for the first `goOnCalls` calls
// and stop after them.
struct Recorder {
  // The lambdas read this object when a call arrives, so `site` may be set after construction, but
  // it must be set before the first call because observe dereferences it. The call being answered
  // is already among `calls`: with goOnCalls 5, calls one to five get kOtherAnswer and the sixth
  // gets kProgressStop.
  explicit Recorder(SITE* watched = nullptr, int goOnCalls = 1 << 30) : site(watched) {
    progress.observe = [this](const ProgressCall&) {
      running.push_back(site->VerifyWork != nullptr);
    };
    progress.answer = [this, goOnCalls](const ProgressCall&) {
      return static_cast<int>(progress.calls.size()) <= goOnCalls ? kOtherAnswer : kProgressStop;
    };
  }
  // Both lambdas hold `this`, so the callbacks of a copy would still write into the original.
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  SITE* site;
  ProgressRecorder progress;
  std::vector<bool> running;
};

// A site whose home page links three pages that all link one target, a page
// of another server, a mail address, a missing page and a refused one.
class VerifyTest : public ExploreTest {
 protected:
  // Leaves a map explored to its end and not yet verified. The home page's seven links and one to
  // t.html from each of p1, p2 and p3 make the ten links the tests count on; another link in a
  // route changes those totals.
  void SetUp() override {
    ExploreTest::SetUp();
    const std::string toTarget = "<A HREF=\"t.html\">t</A>";
    server.Route("/robots.txt", Answer("User-agent: *\nDisallow: /private/\n"));
    server.Route("/index.html",
                 Answer("<A HREF=\"p1.html\">1</A><A HREF=\"p2.html\">2</A><A HREF=\"p3.html\">3"
                          "</A><A HREF=\"" + other.Url("/away.html") +
                          "\">away</A><A HREF=\"mailto:me@example.org\">me</A><A HREF=\"lost.html"
                          "\">lost</A><A HREF=\"private/x.html\">x</A>"));
    for (const char* page : {"/p1.html", "/p2.html", "/p3.html"}) server.Route(page, Answer(toTarget));
    server.Route("/t.html", Answer("target"));
    server.Route("/private/x.html", Answer("x"));
    other.Route("/away.html", Answer("away"));
    map = NewWebMap(server.Url("/index.html"));
    SITE& s = *map.site;
    s.Explore(1, 0, 0, nullptr, nullptr, nullptr);
    StepToEnd(s);
    // The recorder is a member and exists before the map does, so it learns its site only here.
    recorder.site = &s;
  }

  SITE& Site() { return *map.site; }
  DocumentObject* Object(const std::string& path) { return FindObject(Site(), server.Url(path)); }
  // Counts exploration and earlier runs of the same test too, so a count that stays the same
  // across a run means that the run made no request.
  int Heads(const std::string& path) const { return CountRequests(server, "HEAD", path); }

  HttpTestServer server;
  HttpTestServer other;
  WebMap map;
  Recorder recorder;
};

TEST_F(VerifyTest, EachTargetIsRequestedOnceHoweverManyLinksPointToIt) {
  ASSERT_EQ(Site().Links.count, 10u);
  EXPECT_EQ(Site().VerifyLinks(Verify::kOffSite | Verify::kOnSite, &ProgressRecorder::Callback,
                               &recorder.progress),
            kMapOk);
  EXPECT_EQ(Heads("/t.html"), 1);
  for (const char* path : {"/p1.html", "/p2.html", "/p3.html", "/lost.html"}) {
    EXPECT_EQ(Heads(path), 1) << path;
  }
  EXPECT_EQ(Heads("/private/x.html"), 0);
  EXPECT_EQ(CountRequests(other, "HEAD", "/away.html"), 2);  // explored, then verified
  EXPECT_EQ(Site().VerifyWork, nullptr);
  // One call before each of the ten steps and the one that ends the run,
  // then the final one.
  ASSERT_EQ(recorder.progress.calls.size(), 12u);
  // The index is also the number of links walked so far: the first call reports 0 and the eleventh
  // 10, when all links are done but the work record is still there.
  for (uint32_t i = 0; i < 11; ++i) {
    EXPECT_EQ(recorder.progress.calls[i].state, kProgressWorking);
    EXPECT_EQ(recorder.progress.calls[i].done, i);
    EXPECT_EQ(recorder.progress.calls[i].total, 10u);
    EXPECT_TRUE(recorder.running[i]);
  }
  EXPECT_EQ(recorder.progress.calls.back().state, kProgressFinished);
  EXPECT_EQ(recorder.progress.calls.back().done, 10u);
  // The work record is released before the final call, so VerifyWork is null inside it.
  EXPECT_FALSE(recorder.running.back());
  // A 0 marks a target as settled by the run, requested or not; the mail address and the refused
  // page end with it too.
  for (LINK* link : Site().Links) EXPECT_EQ(link->Referenced->ObjectNumber, 0);
}

TEST_F(VerifyTest, OnlyTheChosenSortOfLinksIsVerified) {
  DocumentObject* away = FindObject(Site(), other.Url("/away.html"));
  ASSERT_NE(away, nullptr);
  Site().VerifyLinks(Verify::kOnSite, &ProgressRecorder::Callback, &recorder.progress);
  EXPECT_EQ(CountRequests(other, "HEAD", "/away.html"), 1);  // the exploration's only
  // A -1 marks a target whose sort of link the run left out.
  EXPECT_EQ(away->ObjectNumber, -1);
  EXPECT_EQ(Heads("/t.html"), 1);
  EXPECT_EQ(Object("/t.html")->ObjectNumber, 0);

  Site().VerifyLinks(Verify::kOffSite, &ProgressRecorder::Callback, &recorder.progress);
  EXPECT_EQ(CountRequests(other, "HEAD", "/away.html"), 2);
  EXPECT_EQ(away->ObjectNumber, 0);
  EXPECT_EQ(Heads("/t.html"), 1);
  // The marks belong to the latest run: t.html had 0 after the on-site run and falls back to -1 in
  // this one, without a request.
  EXPECT_EQ(Object("/t.html")->ObjectNumber, -1);
}

TEST_F(VerifyTest, OnlyUnverifiedPassesOverTargetsAlreadyFound) {
  // The answers are swapped after the exploration, so the map holds t.html as found and lost.html
  // as missing while the server now says the reverse. Which flag changes shows which target was
  // asked again.
  server.Route("/lost.html", Answer("back again"));
  server.Route("/t.html", Answer("gone", 404));
  Site().VerifyLinks(Verify::kOffSite | Verify::kOnSite | Verify::kOnlyUnverified,
                     &ProgressRecorder::Callback, &recorder.progress);
  EXPECT_EQ(Heads("/t.html"), 0);
  EXPECT_EQ(Object("/t.html")->bInstance, 1);
  EXPECT_EQ(Object("/t.html")->ObjectNumber, 0);
  EXPECT_EQ(Heads("/lost.html"), 1);
  EXPECT_EQ(Object("/lost.html")->bInstance, 1);

  Site().VerifyLinks(Verify::kOffSite | Verify::kOnSite, &ProgressRecorder::Callback,
                     &recorder.progress);
  EXPECT_EQ(Heads("/t.html"), 1);
  // Without kOnlyUnverified the found page is asked again, and the 404 clears its bInstance.
  EXPECT_EQ(Object("/t.html")->bInstance, 0);
}

TEST_F(VerifyTest, TheCallbackStopsTheRunAndTheFinalCallCountsTheLinksWalked) {
  const struct {
    int goOnCalls;
    uint32_t walked;
    int requests;  // header requests made: the links walked reach p1, p2, p3, away, mail
  } cases[] = {{0, 0, 0}, {5, 5, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.goOnCalls);
    const size_t before = server.Requests().size() + other.Requests().size();
    Recorder stopping(&Site(), c.goOnCalls);
    EXPECT_EQ(Site().VerifyLinks(Verify::kOffSite | Verify::kOnSite, &ProgressRecorder::Callback,
                                 &stopping.progress),
              kMapOk);
    EXPECT_EQ(server.Requests().size() + other.Requests().size() - before, size_t(c.requests));
    // The call that is answered with a stop and the final one come on top: 5 + 2 = 7 calls, or 0 +
    // 2 = 2 when the first answer already stops.
    ASSERT_EQ(stopping.progress.calls.size(), size_t(c.goOnCalls) + 2);
    EXPECT_EQ(stopping.progress.calls.back().state, kProgressFinished);
    EXPECT_EQ(stopping.progress.calls.back().done, c.walked);
    // The total stays that of the whole run, so 5 done of 10 shows that it was cut short; the
    // return value does not, being kMapOk in both cases.
    EXPECT_EQ(stopping.progress.calls.back().total, 10u);
    EXPECT_EQ(Site().VerifyWork, nullptr);
  }
}

TEST_F(VerifyTest, RefusedTargetsInternetServicesAndVirtualLinksAreNotRequested) {
  DocumentObject* mail = Site().Internet.head;
  ASSERT_NE(mail, nullptr);
  DocumentObject* refused = Object("/private/x.html");
  ASSERT_EQ(refused->ObjectURL->status, kStatusRobotsRefused);
  for (LINK* link : Site().Links) {
    // No other link leads to p2.html, so once this one is virtual nothing else can cause a request
    // for the page.
    if (link->Referenced == Object("/p2.html")) link->bVirtual = 1;
  }
  Site().VerifyLinks(Verify::kOffSite | Verify::kOnSite, &ProgressRecorder::Callback,
                     &recorder.progress);
  EXPECT_EQ(Heads("/p2.html"), 0);
  EXPECT_EQ(Object("/p2.html")->ObjectNumber, 0);
  EXPECT_EQ(Heads("/private/x.html"), 0);
  EXPECT_EQ(refused->ObjectURL->status, kStatusRobotsRefused);
  // A refusal is not taken for a missing page: bInstance keeps its 1.
  EXPECT_EQ(refused->bInstance, 1);
  EXPECT_EQ(mail->ObjectURL->status, kStatusNoAnswer);
  EXPECT_EQ(mail->bInstance, 1);
  EXPECT_EQ(mail->ObjectNumber, 0);
}

TEST_F(VerifyTest, AMapWithoutRobotsRulesLoadsThemFirst) {
  // A map read from a file: its objects, no rule set.
  WebMap read = NewWebMap(server.Url("/index.html"));
  ASSERT_EQ(read.site->HomePage->Analyse(false, false), kAnalysed);
  ASSERT_EQ(read.site->RobotRules, nullptr);
  const int robotsBefore = CountRequests(server, "GET", "/robots.txt");
  // Otherwise observe would look at the work record of the fixture's map instead of this one's.
  recorder.site = read.site.get();
  read.site->VerifyLinks(Verify::kOffSite | Verify::kOnSite, &ProgressRecorder::Callback,
                         &recorder.progress);
  EXPECT_EQ(CountRequests(server, "GET", "/robots.txt"), robotsBefore + 1);
  ASSERT_NE(read.site->RobotRules, nullptr);
  EXPECT_EQ(Heads("/private/x.html"), 0);
  EXPECT_EQ(FindObject(*read.site, server.Url("/private/x.html"))->ObjectURL->status,
            kStatusRobotsRefused);
}

TEST(VerifyWithoutLinks, TheCallbackIsCalledOnceWorkingAndOnceAtTheEnd) {
  WebMap map = NewWebMap("http://127.0.0.1:9/index.html");
  // No test server belongs to this address, and a map without a rule set otherwise loads the
  // robots rules first, as the test above shows.
  map.site->bObeyRobots = 0;
  Recorder recorder(map.site.get());
  EXPECT_EQ(map.site->VerifyLinks(Verify::kOffSite | Verify::kOnSite, &ProgressRecorder::Callback,
                                  &recorder.progress),
            kMapOk);
  // The same sum as with ten links: one call for each link, one that ends the walk and the final
  // one, here 0 + 2.
  ASSERT_EQ(recorder.progress.calls.size(), 2u);
  EXPECT_EQ(recorder.progress.calls[0].state, kProgressWorking);
  EXPECT_EQ(recorder.progress.calls[0].done, 0u);
  EXPECT_EQ(recorder.progress.calls[1].state, kProgressFinished);
  EXPECT_EQ(recorder.progress.calls[1].done, 0u);
  EXPECT_EQ(recorder.progress.calls[1].total, 0u);
}

}  // namespace
