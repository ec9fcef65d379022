// End to end against Debian's nginx: the generated fixture site (about 200
// pages) and a second site on another port, explored with and without
// limits and checked object by object and link by link; then a page taken
// off the server is found missing by verification.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "explore_fixture.h"
#include "nginx_fixture.h"
#include "web_map.h"

namespace {

constexpr uint32_t kFormPage = 0x3001;

// The order of the members matters. Each folder is declared before the nginx that serves it, so it
// exists when the server starts and is removed only after the server is gone. The servers already
// run when SetUp writes the site into their folders.
class ExploreNginxTest : public ExploreTest {
 protected:
  void SetUp() override {
    ExploreTest::SetUp();
    ASSERT_TRUE(other.Running()) << other.Error();
    ASSERT_TRUE(server.Running()) << server.Error();
    // The site is built from the addresses of both servers, so this has to wait until both are
    // known to run.
    site = std::make_unique<FixtureSite>(server.Url(""), other.Url(""));
    ASSERT_TRUE(site->Write(siteFolder.Path(), otherFolder.Path()));
  }

  // Without a callback Explore only starts the work and returns 1; StepToEnd then drives it until
  // no step is left. The empty queue shows that nothing was left waiting, even where a limit cut
  // the exploration short.
  WebMap Explore(const ExploreLimits& limits) {
    WebMap map = NewWebMap(site->HomeUrl());
    EXPECT_EQ(map.site->Explore(limits.checkExternal ? 1 : 0, static_cast<int32_t>(limits.pages),
                                static_cast<int32_t>(limits.levels), nullptr, nullptr, nullptr),
              1);
    StepToEnd(*map.site);
    EXPECT_EQ(map.site->VisitQueue.count, 0u);
    return map;
  }

  std::string Url(const std::string& path) const { return server.Url(path); }

  ScratchFolder siteFolder{"fixture-site"};
  ScratchFolder otherFolder{"fixture-other"};
  NginxFixture other{otherFolder.Path()};
  NginxFixture server{siteFolder.Path()};
  std::unique_ptr<FixtureSite> site;
};

// The order of the fields must match the braces in CountsCallback. All six have the same type, so
// a swap would compile and mix up the counts.
struct Counts {
  uint32_t pages, links, images, gateways, internet, media;
};

int CountsCallback(void* context, int state, uint32_t pages, uint32_t links, uint32_t images,
                   uint32_t gateways, uint32_t internet, uint32_t media) {
  EXPECT_EQ(state, 1);
  *static_cast<Counts*>(context) = {pages, links, images, gateways, internet, media};
  // 1 lets the exploration go on. Each call overwrites the counts, so those of the last call
  // remain.
  return 1;
}

TEST_F(ExploreNginxTest, AWholeExplorationMapsTheSiteExactly) {
  WebMap map = NewWebMap(site->HomeUrl());
  SITE& s = *map.site;
  Counts counts{};
  // With a callback the whole exploration runs inside this call, so it returns kExploreEnded and
  // needs no steps afterwards.
  EXPECT_EQ(s.Explore(1, 0, 0, &CountsCallback, &counts, nullptr), kExploreEnded);
  EXPECT_EQ(s.VisitQueue.count, 0u);

  // The default limits have to describe the same run as the arguments above: other sites checked,
  // no page limit and no level limit.
  const ExpectedMap expected = site->Expect({});
  ExpectSameMap(expected, DescribeMap(s));

  // The counts by kind, as the callback saw them before the last step.
  EXPECT_EQ(s.Pages.count, expected.Count(ObjectClass::kPage));
  EXPECT_EQ(s.Images.count, expected.Count(ObjectClass::kImage));
  // These numbers are written out rather than taken from the expectation, so a mistake in the
  // generated expectation cannot hide behind itself.
  EXPECT_EQ(s.Gateways.count, 2u);
  EXPECT_EQ(s.Media.count, 4u);
  EXPECT_EQ(s.Internet.count, 5u);
  EXPECT_EQ(expected.CountKind(0x7002), 1u);
  EXPECT_EQ(expected.CountKind(0x7004), 2u);
  EXPECT_EQ(s.Links.count, expected.links.size());
  EXPECT_EQ(counts.pages, s.Pages.count);
  EXPECT_EQ(counts.links, s.Links.count);
  EXPECT_EQ(counts.images, s.Images.count);
  EXPECT_EQ(counts.gateways, s.Gateways.count);
  EXPECT_EQ(counts.internet, s.Internet.count);
  EXPECT_EQ(counts.media, s.Media.count);
  // Each of the six link kinds must occur in the fixture site. Otherwise the comparison of the
  // maps could pass without ever having tried one of them.
  for (uint32_t kind = 0x4001; kind <= 0x4006; ++kind) {
    EXPECT_GT(expected.LinkCount(kind), 0u) << std::hex << kind;
  }

  // Chosen objects and links, by hand.
  std::map<std::string, DocumentObject*> at;
  for (const char* path :
       {"/s1/index.html", "/s4/index.html", "/s4/s1/index.html", "/s2/s3/s1/p2.html",
        "/s2/s3/s1/pic.gif", "/cgi-bin/imagemap.pl", "/images/map.gif", "/frame-main.html",
        "/missing.html", "/images/missing.gif", "/media/lost.au", "/s1/s1/s1/missing.html",
        "/private/index.html", "/private/doc.html", "/private/photo.gif"}) {
    at[path] = FindObject(s, Url(path));
    // Stops the test at the first path not found, because the checks below dereference these
    // pointers.
    ASSERT_NE(at[path], nullptr) << path;
  }
  PAGE* home = s.HomePage;
  EXPECT_EQ(home->ObjectType, kFormPage);
  LINK* toFirst = FindLinkBetween(s, home, at["/s1/index.html"]);
  ASSERT_NE(toFirst, nullptr);
  EXPECT_EQ(toFirst->ObjectType, 0x4003u);
  EXPECT_EQ(toFirst->NumRefs, 2);  // the anchor and an area of the image map
  EXPECT_EQ(toFirst->Level, 2);
  // The first section reaches the fourth section's first child before the
  // fourth section does: the child hangs under the first section.
  DocumentObject* crossed = at["/s4/s1/index.html"];
  EXPECT_EQ(crossed->ParentPage, at["/s1/index.html"]);
  EXPECT_EQ(crossed->Level, 3);
  // The fourth section did not become the parent, but its link to the child is still recorded as
  // an object of its own.
  LINK* deeper = FindLinkBetween(s, at["/s4/index.html"], crossed);
  ASSERT_NE(deeper, nullptr);
  EXPECT_EQ(deeper->ObjectType, 0x4006u);
  LINK* up = FindLinkBetween(s, at["/s2/s3/s1/p2.html"], home);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->ObjectType, 0x4004u);
  // A link's level follows the page it stands on, not its target: this one leads back to the home
  // page and has level 6, while the link from the home page checked above has 2.
  EXPECT_EQ(up->Level, 6);
  LINK* same = FindLinkBetween(s, at["/s2/s3/s1/p2.html"], at["/s2/s3/s1/pic.gif"]);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->ObjectType, 0x4005u);
  // The image map's program is recorded, not queued, so never requested.
  EXPECT_EQ(at["/cgi-bin/imagemap.pl"]->ObjectURL->status, kStatusNoAnswer);
  IMAGE* imageMap = As<IMAGE>(at["/images/map.gif"]);
  ASSERT_NE(imageMap, nullptr);
  // The image points to the very object that the map holds for the program's address, not to a
  // second one.
  EXPECT_EQ(imageMap->ImageMap, at["/cgi-bin/imagemap.pl"]);
  EXPECT_EQ(imageMap->bIsMap, 1);
  EXPECT_EQ(at["/frame-main.html"]->bFrame, 1);

  // Not found, excluded, and the second site's folder of the same name.
  for (const char* path : {"/missing.html", "/images/missing.gif", "/media/lost.au",
                           "/s1/s1/s1/missing.html"}) {
    EXPECT_EQ(at[path]->bInstance, 0) << path;
  }
  for (const char* path : {"/private/index.html", "/private/doc.html", "/private/photo.gif"}) {
    EXPECT_EQ(at[path]->bExcluded, 1) << path;
    EXPECT_EQ(at[path]->ObjectURL->status, kStatusRobotsRefused) << path;
  }
  DocumentObject* notOurs = FindObject(s, other.Url("/private/secret.html"));
  DocumentObject* gone = FindObject(s, other.Url("/gone.html"));
  ASSERT_TRUE(notOurs && gone);
  EXPECT_EQ(notOurs->bExcluded, 0);
  // The exclusion belongs to one host and port. The same folder name on the other server was
  // requested and answered.
  EXPECT_EQ(notOurs->ObjectURL->status, kStatusHttpOk);
  EXPECT_EQ(gone->bInstance, 0);
  LINK* away = FindLinkBetween(s, home, notOurs);
  ASSERT_NE(away, nullptr);
  EXPECT_EQ(away->bBetweenSites, 1);
}

TEST_F(ExploreNginxTest, LimitsAndTheExternalCheckGiveTheExpectedMaps) {
  // The rows set each limit by itself and then both at once, with the check of other sites on and
  // off. A limit of 0 means none.
  const ExploreLimits cases[] = {
      {40, 0, true},
      {0, 3, true},
      {0, 4, false},
      {120, 3, false},
  };
  for (const ExploreLimits& limits : cases) {
    SCOPED_TRACE("page limit " + std::to_string(limits.pages) + ", level limit " +
                 std::to_string(limits.levels) + ", external " + std::to_string(limits.checkExternal));
    WebMap map = Explore(limits);
    ExpectSameMap(site->Expect(limits), DescribeMap(*map.site));
  }
}

// Verification takes a callback of its own shape, with fewer counts than the exploring one; 1 lets
// it go on.
int ContinueAlways(void*, int, uint32_t, uint32_t) { return 1; }

TEST_F(ExploreNginxTest, VerificationFindsExactlyThePageTakenOffTheServer) {
  WebMap map = Explore({});
  SITE& s = *map.site;
  const std::string removed = Url("/s3/s2/s2/index.html");
  // The page must be in the map beforehand, or its absence later would prove nothing.
  ASSERT_NE(FindObject(s, removed), nullptr);
  ASSERT_EQ(std::remove(site->FileOf(siteFolder.Path(), removed).c_str()), 0);
  // Taken before VerifyLinks, which changes the map in place.
  const ExpectedMap before = DescribeMap(s);

  EXPECT_EQ(s.VerifyLinks(Verify::kOffSite | Verify::kOnSite, &ContinueAlways, nullptr), kMapOk);
  EXPECT_EQ(s.VerifyWork, nullptr);
  const ExpectedMap after = DescribeMap(s);
  for (const auto& [url, was] : before.objects) {
    // All other objects must keep the state they had. One that was already missing stays missing,
    // and a page wrongly reported as lost fails here as well.
    const bool expected = url == removed ? false : was.instance;
    EXPECT_EQ(after.objects.at(url).instance, expected) << url;
  }
  EXPECT_EQ(after.objects.at(removed).status, kStatusHttpNotFound);
  // The image map's program is requested now that its link is verified.
  EXPECT_EQ(after.objects.at(Url("/cgi-bin/imagemap.pl")).status, kStatusHttpOk);
  // Internet services keep their state.
  EXPECT_EQ(after.objects.at("mailto:webmaster@example.org").status, kStatusNoAnswer);
}

}  // namespace
