// Page analysis over a fixture site served by the test server: what each
// page's references become (objects, kinds, levels, links and their counts).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "fetch_session.h"
#include "http_test_server.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr char kNotePrefix[] = "Initial Ambrelle Analysis - ";

// The other host comes in as an argument because its port is known only once that server runs.
// Several targets appear twice on purpose, to show that repeats add to a link's count and do not
// make a second link.
std::string HomePage(const std::string& otherHost) {
  return "<html><head><title>Home &amp; Garden</title></head>\n"
         "<body background=\"bg.gif\">\n"
         "<h1>Welcome</h1><h2>Second   heading</h2>\n"
         "<a href=\"a.html\">Page A</a> <a href=\"a.html\">A again</a>\n"
         "<a href=\"#top\">Top</a>\n"
         "<a href=\"mailto:me@example.com\">Mail</a> <a href=\"news:comp.lang.c\">News</a>\n"
         "<a href=\"telnet://host.example\">Telnet</a>\n"
         "<a href=\"http://" + otherHost + "/other.html\">Other site</a>\n"
         "<a href=\"sub/b.html\">Page B</a>\n"
         "<img src=\"logo.gif\" alt=\"Logo\"> <img src=\"logo.gif\">\n"
         "<form action=\"/cgi-bin/search.pl\" method=\"POST\"></form>\n"
         "<form action=\"/cgi-bin/search.pl\" method=\"GET\"></form>\n"
         "<a href=\"/cgi-bin/map.pl\"><img src=\"map.gif\" ismap></a>\n"
         "<img src=\"free.gif\" ismap>\n"
         "<a href=\"/cgi-bin/click.pl\">"
         "<img src=\"one.gif\" ismap><img src=\"two.gif\" ismap></a>\n"
         "<a href=\"doc.pdf\">PDF</a> <a href=\"photo.jpg\">Photo</a>\n"
         "<map><area href=\"area.html\" alt=\"Area text\"></map>\n"
         "<embed src=\"movie.mpg\">\n"
         "<applet code=\"Clock.class\" codebase=\"applets\"></applet>\n"
         "<app src=\"tool.class\" class=\"Tool\">\n"
         "<a href=\"frames.html\">Frames</a> <a href=\"based/page.html\">Based</a>\n"
         "</body></html>\n";
}

// Served from /sub/, so "c.html" means /sub/c.html and "../a.html" means /a.html. The page refers
// to a.html twice, once as text and once as the anchor around an ISMAP image.
const char kPageB[] =
    "<html><title>B</title>\n"
    "<a href=\"../index.html\">Home</a> <a href=\"../a.html\">A</a>\n"
    "<a href=\"c.html\">C</a>\n"
    "<a href=\"../a.html\"><img src=\"amap.gif\" ismap></a>\n"
    "</html>\n";

const char kPageA[] =
    "<html><title>A</title>\n"
    "<a href=\"sub/c.html\">C deeper</a> <a href=\"sub/b.html\">B</a>\n"
    "<a href=\"index.html\">Home</a>\n"
    "</html>\n";

const char kFrames[] =
    "<html><frameset><frame src=\"left.html\" name=\"Left\">\n"
    "<frame src=\"right.html\" name=\"Right\"></frameset></html>\n";

// The two base tags apply in reading order: x.html and pic.gif fall under /elsewhere/ on the
// page's own host, and y.html under the second address.
const char kBased[] =
    "<html><head><base href=\"/elsewhere/\"></head>\n"
    "<a href=\"x.html\">X</a> <img src=\"pic.gif\">\n"
    "<base href=\"http://other.example/deep/\"><a href=\"y.html\">Y</a></html>\n";

// The fixture site on one server, and a page on a second one.
class FixtureSite : public ::testing::Test {
 protected:
  // Both servers use the same IP address, so only the port sets the two hosts apart. The routes
  // are in place before the map is made.
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(otherServer.Running());
    host = "127.0.0.1:" + std::to_string(server.Port());
    otherHost = "127.0.0.1:" + std::to_string(otherServer.Port());
    Serve("/index.html", HomePage(otherHost));
    Serve("/a.html", kPageA);
    Serve("/sub/b.html", kPageB);
    Serve("/sub/c.html", "<html><a href=\"../a.html\">A</a></html>");
    Serve("/frames.html", kFrames);
    Serve("/based/page.html", kBased);
    TestRoute other;
    other.body = "<html>other</html>";
    otherServer.Route("/other.html", other);
    map = MakeWebMap(host, "index.html");
  }

  void Serve(const std::string& path, const std::string& body) {
    TestRoute route;
    route.body = body;
    server.Route(path, route);
  }

  std::string Url(const std::string& path) const { return "http://" + host + path; }
  // Gives null when the map has no object at that address, which some tests rely on to show that a
  // wrong address was not recorded.
  DocumentObject* Object(const std::string& path) { return FindObject(*map.site, Url(path)); }
  PAGE* Page(const std::string& path) { return As<PAGE>(Object(path)); }

  // Members are destroyed in reverse order, so the map goes first, while the servers and the
  // session still exist.
  FetchSession session;
  HttpTestServer server;
  HttpTestServer otherServer;
  std::string host;
  std::string otherHost;
  TestMapOwner map;
};

// One expected reference: its target, what the target is, and the link to it.
struct Expected {
  std::string address;  // canonical text
  uint32_t kind;        // the target's kind
  int32_t level;
  int list;  // where the page holds its link: a PageLinkList, -1 none
  int32_t numRefs;
  const char* text;  // the link's HyperLink, null for none
  // Runs after the common checks. The link is null when the page holds none, as in the rows with
  // list -1, so checks that read it assert it first.
  std::function<void(DocumentObject&, LINK*)> check = nullptr;
};

// A failed ASSERT leaves only this function: the remaining rows are skipped, but the calling test
// goes on.
void CheckReferences(SITE& site, PAGE& page, const std::vector<Expected>& rows) {
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.address);
    DocumentObject* target = FindObject(site, row.address);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->ObjectType, row.kind);
    EXPECT_EQ(target->Level, row.level);
    const FoundLink found = FindLink(page, target);
    EXPECT_EQ(found.list, row.list);
    // Without a link there is nothing to compare, so numRefs and text in a row with list -1 have
    // no effect.
    if (found.link) {
      EXPECT_EQ(found.link->NumRefs, row.numRefs);
      EXPECT_EQ(found.link->ParentPage, &page);
      // A link from the page to itself is left out. In the home page "Top" comes before the forms,
      // while the page ends up as kKindFormPage.
      if (target != &page) {
        EXPECT_EQ(found.link->TargetKind, target->ObjectType);
      }
      if (row.text) {
        ASSERT_NE(found.link->HyperLink, nullptr);
        EXPECT_STREQ(found.link->HyperLink, row.text);
      } else {
        // A missing text may be a null pointer or an empty string; both are accepted.
        EXPECT_TRUE(!found.link->HyperLink || !*found.link->HyperLink);
      }
    }
    if (row.check) row.check(*target, found.link);
  }
}

TEST_F(FixtureSite, HomePageReferencesBecomeObjectsAndLinks) {
  PAGE& home = *map.home;
  // The first argument asks for the children to be queued for a visit, which the queue check at
  // the end depends on.
  ASSERT_EQ(home.Analyse(true, false), kAnalysed);
  SITE& site = *map.site;

  EXPECT_EQ(home.bDynamic, 0);
  EXPECT_EQ(home.bInstance, 1);
  EXPECT_EQ(home.ObjectType, kKindFormPage);
  EXPECT_STREQ(home.Title, "Home & Garden");
  EXPECT_STREQ(home.Name, "Home & Garden");
  std::vector<std::string> headings;
  // The text is copied into strings so that the comparison below is by content, not by pointer.
  // The run of three blanks in "Second   heading" must have become one.
  for (lst_Node<const char>* node : home.Headings) headings.emplace_back(node->data);
  EXPECT_EQ(headings, (std::vector<std::string>{"Welcome", "Second heading"}));
  // HomePage gives the same text for the same host, so its length is the number of bytes the
  // server sent.
  EXPECT_EQ(home.PageSize, HomePage(otherHost).size());
  EXPECT_EQ(home.TotalSize, kUnknownSize);  // the images' sizes are not known yet

  // Wraps a check on an image into the general form. The cast is asserted first, so the inner
  // check gets a real IMAGE. The check is captured by copy because the parameter is gone once the
  // wrapper is returned.
  auto image = [](std::function<void(IMAGE&)> check) {
    return [check](DocumentObject& object, LINK*) {
      IMAGE* img = As<IMAGE>(&object);
      ASSERT_NE(img, nullptr);
      check(*img);
    };
  };
  // Looked up before the table because its rows capture these pointers by value. They must not be
  // null: comparing ImageMap with a null program would also pass for an image that has none.
  DocumentObject* mapProgram = Object("/cgi-bin/map.pl");
  DocumentObject* clickProgram = Object("/cgi-bin/click.pl");
  ASSERT_NE(mapProgram, nullptr);
  ASSERT_NE(clickProgram, nullptr);

  // One row per target, not per tag. The two anchors to a.html give one link with a count of 2
  // that keeps the first text, "Page A", and the second logo.gif, which has no alt text, leaves
  // "Logo" in place. The two forms likewise share one link, whose text is the first method,
  // "POST".
  const std::vector<Expected> rows = {
      {Url("/a.html"), kKindPage, 2, kLinksFirstDiscovery, 2, "Page A"},
      {Url("/index.html"), kKindFormPage, 1, kLinksWithinPage, 1, "Top"},
      {"mailto:me@example.com", kKindMailto, 2, kLinksFirstDiscovery, 1, "Mail"},
      {"news:comp.lang.c", kKindNews, 2, kLinksFirstDiscovery, 1, "News"},
      {"telnet://host.example", kKindInternet, 2, kLinksFirstDiscovery, 1, "Telnet"},
      {"http://" + otherHost + "/other.html", kKindPage, 2, kLinksFirstDiscovery, 1, "Other site",
       [](DocumentObject&, LINK* link) {
         // The other server differs only in its port, and that is enough for the link to count as
         // running between sites.
         ASSERT_TRUE(link);
         EXPECT_EQ(link->bBetweenSites, 1);
       }},
      {Url("/sub/b.html"), kKindPage, 2, kLinksFirstDiscovery, 1, "Page B",
       [](DocumentObject&, LINK* link) {
         ASSERT_TRUE(link);
         EXPECT_EQ(link->bBetweenSites, 0);
       }},
      {Url("/bg.gif"), kKindImage, 2, kLinksFirstDiscovery, 1, nullptr, image([](IMAGE& i) {
         // A background counts as an in-line image, unlike photo.jpg, which is reached through an
         // anchor and has bInLine 0.
         EXPECT_EQ(i.bInLine, 1);
         EXPECT_EQ(i.bIsMap, 0);
       })},
      {Url("/logo.gif"), kKindImage, 2, kLinksFirstDiscovery, 2, nullptr,
       image([](IMAGE& i) { EXPECT_STREQ(i.AltString, "Logo"); })},
      {Url("/cgi-bin/search.pl"), kKindGateway, 2, kLinksFirstDiscovery, 2, "POST",
       [](DocumentObject& o, LINK* link) {
         // The program is named by its path without the host, and the link keeps the action as it
         // was written in the form.
         EXPECT_STREQ(o.Name, "/cgi-bin/search.pl");
         ASSERT_TRUE(link);
         EXPECT_STREQ(link->RealURL, "/cgi-bin/search.pl");
       }},
      // The programs behind ISMAP images are reached through their images.
      {Url("/cgi-bin/map.pl"), kKindGateway, 2, -1, 0, nullptr},
      {Url("/map.gif"), kKindImage, 2, kLinksFirstDiscovery, 1, nullptr,
       image([mapProgram](IMAGE& i) {
         EXPECT_EQ(i.bIsMap, 1);
         EXPECT_EQ(i.ImageMap, mapProgram);
       })},
      {Url("/free.gif"), kKindImage, 2, kLinksFirstDiscovery, 1, nullptr, image([](IMAGE& i) {
         // ISMAP without an anchor around the image sets the flag but leaves no program to point
         // to.
         EXPECT_EQ(i.bIsMap, 1);
         EXPECT_EQ(i.ImageMap, nullptr);
       })},
      {Url("/cgi-bin/click.pl"), kKindGateway, 2, -1, 0, nullptr},
      {Url("/one.gif"), kKindImage, 2, kLinksFirstDiscovery, 1, nullptr,
       image([clickProgram](IMAGE& i) { EXPECT_EQ(i.ImageMap, clickProgram); })},
      {Url("/two.gif"), kKindImage, 2, kLinksFirstDiscovery, 1, nullptr,
       image([clickProgram](IMAGE& i) { EXPECT_EQ(i.ImageMap, clickProgram); })},
      {Url("/doc.pdf"), kKindMedia, 2, kLinksFirstDiscovery, 1, "PDF"},
      {Url("/photo.jpg"), kKindImage, 2, kLinksFirstDiscovery, 1, "Photo",
       image([](IMAGE& i) { EXPECT_EQ(i.bInLine, 0); })},
      {Url("/area.html"), kKindPage, 2, kLinksFirstDiscovery, 1, "Area text"},
      {Url("/movie.mpg"), kKindMedia, 2, kLinksFirstDiscovery, 1, nullptr},
      {Url("/applets/Clock.class"), kKindMedia, 2, kLinksFirstDiscovery, 1, "applets/Clock.class"},
      {Url("/tool.class"), kKindMedia, 2, kLinksFirstDiscovery, 1, "tool.class",
       [](DocumentObject&, LINK* link) {
         // For the app tag the link's text comes from src, while RealURL holds the value of the
         // class attribute.
         ASSERT_TRUE(link);
         EXPECT_STREQ(link->RealURL, "Tool");
       }},
      {Url("/frames.html"), kKindPage, 2, kLinksFirstDiscovery, 1, "Frames"},
      {Url("/based/page.html"), kKindPage, 2, kLinksFirstDiscovery, 1, "Based"},
  };
  CheckReferences(site, home, rows);

  // A program's link left the first-discovery list but stays in the map.
  EXPECT_EQ(LinksBetween(site, home, mapProgram), 1);
  EXPECT_EQ(mapProgram->Routes.count, 1u);
  // Two images share the click.pl anchor, yet the page has a single link to the program.
  EXPECT_EQ(LinksBetween(site, home, clickProgram), 1);

  // New objects carry the analysis note; the within-page link adds no object.
  for (const Expected& row : rows) {
    DocumentObject* target = FindObject(site, row.address);
    if (target == &home) continue;
    ASSERT_NE(target->PrivateNotes, nullptr) << row.address;
    const std::string note = target->PrivateNotes;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(note.rfind(kNotePrefix, 0), 0u) << note;
    // sizeof also counts the closing zero, hence the minus 1. The prefix is 28 characters and 24
    // follow it, so a note is 52 long.
    EXPECT_EQ(note.size(), sizeof kNotePrefix - 1 + 24) << note;
  }
  // These are totals for the whole map, so other.html counts although another server holds it.
  // Together they make 24 objects, one for each row above.
  EXPECT_EQ(site.Pages.count, 7u);     // home, a, other, b, area, frames, based
  EXPECT_EQ(site.Images.count, 7u);    // bg, logo, map, free, one, two, photo
  EXPECT_EQ(site.Gateways.count, 3u);  // search, map, click
  EXPECT_EQ(site.Media.count, 4u);     // pdf, movie, applet, app
  EXPECT_EQ(site.Internet.count, 3u);  // mailto, news, telnet

  // Every first-discovery child but the internet services waits for a visit.
  std::vector<const DocumentObject*> queued;
  for (lst_Node<LINK>* node : site.VisitQueue) queued.push_back(node->data->Referenced);
  // The table lists 21 targets under kLinksFirstDiscovery. Without mailto, news and telnet 18 wait
  // for a visit; map.pl and click.pl are not among them because their links left that list.
  EXPECT_EQ(queued.size(), home.Links[kLinksFirstDiscovery].count - 3);
  for (const DocumentObject* target : queued)
    EXPECT_NE(target->RecordClass, ObjectClass::kInternet);

  // The page was fetched once and nothing of it stays on disk.
  ASSERT_EQ(server.Requests().size(), 1u);
  // The images and other targets are recorded from the text of the page alone; none of them has
  // been requested.
  EXPECT_EQ(server.Requests()[0].target, "/index.html");
  EXPECT_TRUE(FetchSession::TempFileNames().empty());
  EXPECT_EQ(home.LocalPath, nullptr);
  EXPECT_EQ(home.FetchNumber, -1);
}

TEST_F(FixtureSite, LinksBetweenKnownPagesTakeTheirKindFromTheLevels) {
  // The order of the four analyses decides the results. Home comes first because it brings a and b
  // into the map, both at level 2.
  ASSERT_EQ(map.home->Analyse(false, false), kAnalysed);
  PAGE* b = Page("/sub/b.html");
  PAGE* a = Page("/a.html");
  ASSERT_TRUE(a && b);
  // Analysed before a, so that b is the page that discovers c and c gets level 3 under b. Were a
  // read first, c would be a's discovery and its link would not be in kLinksDeeper.
  ASSERT_EQ(b->Analyse(false, false), kAnalysed);
  PAGE* c = Page("/sub/c.html");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(a->Analyse(false, false), kAnalysed);
  ASSERT_EQ(c->Analyse(false, false), kAnalysed);
  SITE& site = *map.site;

  // Seen from level 2, home at level 1 is upward and a at level 2 is on the same level. The count
  // for a is 2 because the anchor around amap.gif adds to the plain one. The image points to a,
  // but a stays a child of home.
  CheckReferences(site, *b,
                  {
                      {Url("/index.html"), kKindFormPage, 1, kLinksUpward, 1, "Home"},
                      {Url("/a.html"), kKindPage, 2, kLinksSameLevel, 2, "A",
                       [](DocumentObject& o, LINK*) { EXPECT_EQ(o.ParentPage->Level, 1); }},
                      {Url("/sub/c.html"), kKindPage, 3, kLinksFirstDiscovery, 1, "C"},
                      {Url("/sub/amap.gif"), kKindImage, 3, kLinksFirstDiscovery, 1, nullptr,
                       [a](DocumentObject& o, LINK*) { EXPECT_EQ(As<IMAGE>(&o)->ImageMap, a); }},
                  });
  // A page behind an ISMAP image keeps its place under its own parent.
  EXPECT_EQ(FindLink(*map.home, a).list, kLinksFirstDiscovery);

  // c is already known at level 3, so this link goes into kLinksDeeper and not into first
  // discovery.
  CheckReferences(site, *a,
                  {
                      {Url("/sub/c.html"), kKindPage, 3, kLinksDeeper, 1, "C deeper"},
                      {Url("/sub/b.html"), kKindPage, 2, kLinksSameLevel, 1, "B"},
                      {Url("/index.html"), kKindFormPage, 1, kLinksUpward, 1, "Home"},
                  });
  CheckReferences(site, *c, {{Url("/a.html"), kKindPage, 2, kLinksUpward, 1, "A"}});

  // A second page's link to a known target adds one route.
  EXPECT_EQ(a->Routes.count, 3u);  // from home, b and c
  EXPECT_EQ(c->Routes.count, 2u);  // from b and a
}

TEST_F(FixtureSite, FramesAndBaseAddresses) {
  // Puts both pages into the map at level 2, which is why their own children below are at level 3.
  ASSERT_EQ(map.home->Analyse(false, false), kAnalysed);
  PAGE* frames = Page("/frames.html");
  PAGE* based = Page("/based/page.html");
  ASSERT_TRUE(frames && based);
  ASSERT_EQ(frames->Analyse(false, false), kAnalysed);
  ASSERT_EQ(based->Analyse(false, false), kAnalysed);

  // The frame's name serves as the text of its link, and the target is marked as a frame.
  CheckReferences(*map.site, *frames,
                  {
                      {Url("/left.html"), kKindPage, 3, kLinksFirstDiscovery, 1, "Left",
                       [](DocumentObject& o, LINK*) { EXPECT_EQ(o.bFrame, 1); }},
                      {Url("/right.html"), kKindPage, 3, kLinksFirstDiscovery, 1, "Right",
                       [](DocumentObject& o, LINK*) { EXPECT_EQ(o.bFrame, 1); }},
                  });
  // The image follows the base tag just as the anchor does. The second base moves y.html to
  // another host, which makes its link one between sites.
  CheckReferences(*map.site, *based,
                  {
                      {Url("/elsewhere/x.html"), kKindPage, 3, kLinksFirstDiscovery, 1, "X"},
                      {Url("/elsewhere/pic.gif"), kKindImage, 3, kLinksFirstDiscovery, 1, nullptr},
                      {"http://other.example/deep/y.html", kKindPage, 3, kLinksFirstDiscovery, 1,
                       "Y", [](DocumentObject&, LINK* link) { EXPECT_EQ(link->bBetweenSites, 1); }},
                  });
  // The last base tag read is the one the page keeps.
  EXPECT_STREQ(based->Base, "http://other.example/deep/");
  // This address would exist if x.html had been resolved against the page's own address.
  EXPECT_EQ(Object("/based/x.html"), nullptr);
}

TEST_F(FixtureSite, AnAnalysedPageIsNotReadAgainButStillQueuesItsChildren) {
  // With false as the first argument the page is read and its links are made, but nothing is
  // queued.
  ASSERT_EQ(map.home->Analyse(false, false), kAnalysed);
  EXPECT_EQ(map.site->VisitQueue.count, 0u);
  const uint32_t links = map.site->Links.count;
  // The second call queues from the links already there: the link count stays the same and the
  // server still has a single request.
  ASSERT_EQ(map.home->Analyse(true, false), kAnalysed);
  EXPECT_EQ(map.site->Links.count, links);
  EXPECT_GT(map.site->VisitQueue.count, 0u);
  EXPECT_EQ(server.Requests().size(), 1u);
}

// A page that moved (with a Location relative to its old address) reads its
// references against the address that answered.
TEST_F(FixtureSite, AMovedPageResolvesAgainstTheAddressThatAnswered) {
  TestRoute moved;
  moved.redirectTo = "sub/b.html";
  server.Route("/old.html", moved);
  // Created by hand under home at level 2, so home itself needs no analysis here.
  PAGE* page = PAGE::Create(*map.site, NewObject(kKindPage, map.home, 2).Noted(""), nullptr,
                            Url("/old.html").c_str());
  ASSERT_EQ(page->Analyse(false, false), kAnalysed);
  // This is the telling check: "c.html" read against /old.html would give /c.html. "../a.html"
  // comes to /a.html from either address.
  EXPECT_NE(FindObject(*map.site, Url("/sub/c.html")), nullptr);
  EXPECT_NE(FindObject(*map.site, Url("/a.html")), nullptr);
}

TEST_F(FixtureSite, AFailedFetchLeavesThePageToBeTriedAgain) {
  PAGE* missing = PAGE::Create(*map.site, NewObject(kKindPage, map.home, 2).Noted(""), nullptr,
                               Url("/missing.html").c_str());
  // No route is set for this path yet, so the server answers that it is not found.
  EXPECT_EQ(missing->Analyse(true, false), kAnalyseFetchFailed);
  // The flags are the reverse of what a successful analysis leaves (bDynamic 0, bInstance 1), and
  // that is the state from which the page can be read later.
  EXPECT_EQ(missing->bDynamic, 1);
  EXPECT_EQ(missing->bInstance, 0);
  EXPECT_EQ(missing->ObjectURL->status, kStatusHttpNotFound);
  // The same object is analysed again once the path answers; no new PAGE is needed.
  Serve("/missing.html", "<html><title>Back</title></html>");
  EXPECT_EQ(missing->Analyse(false, false), kAnalysed);
  EXPECT_STREQ(missing->Title, "Back");
}

TEST_F(FixtureSite, AFragmentOfAnotherObjectKeepsItsRecord) {
  Serve("/frag.html",
        "<a href=\"a.html#part\">Part</a><a href=\"a.html\">A</a><a href=\"#x\">X</a>"
        "<a href=\"frag.html#y\">Y</a>");
  // Created before frag is read and on the same level, so the link to it belongs in
  // kLinksSameLevel and not in first discovery.
  PAGE* a = PAGE::Create(*map.site, NewObject(kKindPage, map.home, 2).Noted(""), nullptr,
                         Url("/a.html").c_str());
  PAGE* frag = PAGE::Create(*map.site, NewObject(kKindPage, map.home, 2).Noted(""), nullptr,
                            Url("/frag.html").c_str());
  ASSERT_EQ(frag->Analyse(false, false), kAnalysed);
  ASSERT_NE(a->ObjectURL, nullptr);
  // The first reference to a carried "#part". The record must still be found under the plain
  // address, so the fragment may not have replaced it.
  EXPECT_EQ(FindObject(*map.site, Url("/a.html")), a);
  const FoundLink toA = FindLink(*frag, a);
  EXPECT_EQ(toA.list, kLinksSameLevel);
  EXPECT_EQ(toA.link->NumRefs, 2);
  // Here, unlike with repeated links to another object, the two fragments of the page each have
  // their own entry.
  EXPECT_EQ(frag->Links[kLinksWithinPage].count, 2u);  // "#x" and "frag.html#y"
  EXPECT_EQ(FindObject(*map.site, Url("/frag.html")), frag);
}

// A map of a local tree: pages and images are read from the disk.
class LocalTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running());
    ASSERT_FALSE(folder.empty());
    fs::create_directories(folder + "/docs");
    fs::create_directories(folder + "/cgi-bin");
    // Built before index.htm is written, because the text of that file contains it.
    remote = "http://127.0.0.1:" + std::to_string(server.Port()) + "/remote.html";
    // The digits in the image names are their sizes in bytes, which the total below relies on.
    // "docs" and "docs/" are written as two references on purpose.
    WriteFileText(folder + "/index.htm",
                  "<html><title>Local</title><img src=\"i100.gif\"><img src=\"i200.gif\">"
                  "<a href=\"docs\">Folder</a> <a href=\"docs/\">Folder index</a>"
                  "<a href=\"page.htm\">Page</a> <a href=\"" +
                      remote + "\">Remote</a></html>");
    WriteFileText(folder + "/i100.gif", std::string(100, 'g'));
    WriteFileText(folder + "/i200.gif", std::string(200, 'g'));
    WriteFileText(folder + "/docs/index.htm", "<html><title>Docs</title></html>");
    // Shares i100.gif with the index and names gone.gif, for which no file is written.
    WriteFileText(folder + "/page.htm", "<img src=\"i100.gif\"><img src=\"gone.gif\">");
    TestRoute page;
    page.body = "<html><title>Remote</title></html>";
    server.Route("/remote.html", page);
    map = MakeLocalTreeMap("local.example", folder, "index.htm");
  }

  // Objects are found under the site's web address, although their content comes from the folder
  // on disk.
  DocumentObject* Object(const std::string& path) {
    return FindObject(*map.site, "http://local.example" + path);
  }

  FetchSession session;
  HttpTestServer server;
  ScratchFolder scratch{"local-tree"};
  // Depends on scratch being declared above it, since members are initialised in declaration
  // order.
  const std::string folder = scratch.Path();
  std::string remote;
  TestMapOwner map;
};

TEST_F(LocalTree, PagesAndImagesComeFromTheDisk) {
  PAGE& home = *map.home;
  ASSERT_EQ(home.Analyse(false, false), kAnalysed);
  EXPECT_EQ(home.ObjectURL->status, kStatusLocalPresent);
  EXPECT_STREQ(home.Title, "Local");
  const uint32_t size = static_cast<uint32_t>(fs::file_size(folder + "/index.htm"));
  EXPECT_EQ(home.PageSize, size);
  // The sizes of images in the tree are known at once, so the total is the page plus 100 + 200. On
  // the web site above the total was still unknown at this point.
  EXPECT_EQ(home.TotalSize, size + 300);
  EXPECT_EQ(std::string(home.LocalPath), folder + "/index.htm");  // kept: a file of the tree
  std::vector<std::string> prompts = session.services.Prompts();
  ASSERT_FALSE(prompts.empty());
  EXPECT_EQ(prompts.back(), folder + "/index.htm");

  PAGE* docsFolder = As<PAGE>(Object("/docs"));
  PAGE* docsIndex = As<PAGE>(Object("/docs/"));
  PAGE* page = As<PAGE>(Object("/page.htm"));
  ASSERT_TRUE(docsFolder && docsIndex && page);
  EXPECT_EQ(docsFolder->bLocal, 1);
  // "docs" names the folder itself and cannot be opened as a page, while "docs/" leads to the
  // index.htm inside it. The folder ends with bDynamic 0, unlike a page whose fetch failed, which
  // keeps 1.
  EXPECT_EQ(docsFolder->Analyse(false, false), kAnalyseCannotOpen);  // a folder is not a page
  EXPECT_EQ(docsFolder->bInstance, 0);
  EXPECT_EQ(docsFolder->bDynamic, 0);
  EXPECT_EQ(docsFolder->ObjectURL->status, kStatusLocalMissing);
  EXPECT_EQ(docsIndex->Analyse(false, false), kAnalysed);
  EXPECT_STREQ(docsIndex->Title, "Docs");

  ASSERT_EQ(page->Analyse(false, false), kAnalysed);
  // One image of unknown size makes the whole total unknown; no partial sum is given.
  EXPECT_EQ(page->TotalSize, kUnknownSize);  // gone.gif is missing
  IMAGE* gone = As<IMAGE>(Object("/gone.gif"));
  ASSERT_NE(gone, nullptr);
  EXPECT_EQ(gone->Size, -1);
  // Home discovered i100.gif, so it has level 2, the same as page.htm that refers to it here.
  EXPECT_EQ(FindLink(*page, Object("/i100.gif")).list, kLinksSameLevel);
  EXPECT_TRUE(server.Requests().empty());  // nothing of the tree goes over the network

  // An image of the tree is read, never fetched.
  IMAGE* image = As<IMAGE>(Object("/i200.gif"));
  // The size comes from the file itself, and the server has seen no request after it.
  ASSERT_TRUE(image->Fetch(*map.site, false, false));
  EXPECT_EQ(image->ObjectURL->size, 200u);
  EXPECT_FALSE(gone->Fetch(*map.site, true, false));
  EXPECT_EQ(gone->ObjectURL->status, kStatusLocalMissing);
  // Releasing must not delete the file: it belongs to the tree and is not a temporary copy.
  image->ReleaseFetched();
  EXPECT_TRUE(fs::exists(folder + "/i200.gif"));
  EXPECT_TRUE(server.Requests().empty());

  // A page of another site is fetched.
  PAGE* other = As<PAGE>(FindObject(*map.site, remote));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->bLocal, 0);
  ASSERT_EQ(other->Analyse(false, false), kAnalysed);
  EXPECT_STREQ(other->Title, "Remote");
  // The only request of the whole test, and it is for the page on the other site.
  EXPECT_EQ(server.Requests().size(), 1u);
}

// A file whose name holds blanks or bytes above 0x7F is found under the
// name its reference gives, written plainly or as %XX.
TEST_F(LocalTree, FilesWithBlanksAndOtherBytesInTheirNamesAreFound) {
  WriteFileText(folder + "/a b.htm", "<html><title>A B</title></html>");
  // The bytes are spelled out so that the name does not depend on the source file's encoding. The
  // dot ends the last escape; a hex digit in its place would be read as part of it.
  WriteFileText(folder + "/caf\xc3\xa9.htm", "<html><title>Cafe</title></html>");
  WriteFileText(folder + "/links.htm",
                "<a href=\"a b.htm\">1</a><a href=\"a%20b.htm\">2</a>"
                "<a href=\"caf\xc3\xa9.htm\">3</a><a href=\"caf%C3%A9.htm\">4</a>");
  // Marked as local and given as a bare file name, not as a full address.
  PAGE* links = PAGE::Create(*map.site, NewObject(kKindPage, map.home, 2).Noted("").Local(),
                             nullptr, "links.htm");
  ASSERT_EQ(links->Analyse(false, false), kAnalysed);
  const struct {
    const char* path;
    const char* title;
  } rows[] = {{"/a%20b.htm", "A B"}, {"/caf%C3%A9.htm", "Cafe"}};
  // The paths are in %XX form because that is how the map records both spellings.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    PAGE* page = As<PAGE>(Object(row.path));
    ASSERT_NE(page, nullptr);
    // The plain and the %XX spelling must meet in one page, giving one link with two references.
    EXPECT_EQ(FindLink(*links, page).link->NumRefs, 2);
    ASSERT_EQ(page->Analyse(false, false), kAnalysed);
    EXPECT_EQ(page->ObjectURL->status, kStatusLocalPresent);
    EXPECT_STREQ(page->Title, row.title);
  }
  // Home was not analysed, so its own references add nothing. Had the spellings been kept apart,
  // there would be six pages.
  EXPECT_EQ(map.site->Pages.count, 4u);  // home, links and the two
}

}  // namespace
