// The engine's main road, end to end against Debian's nginx, as a user of
// the program walks it: a new map of a site, explored, verified, annotated,
// saved, read back and searched; then the site changes, a second map is made
// and explored, compared with the first and updated from it; a filtered copy
// is published and read back; both maps are exported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/map_document.h"
#include "document/save_filter.h"
#include "fetch_session.h"
#include "model/site.h"
#include "nginx_fixture.h"
#include "scratch_folder.h"
#include "search/search_query.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;
using ::testing::UnorderedElementsAre;
using ::testing::MatchesRegex;

std::string Page(const std::string& title, const std::string& body) {
  return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>\n";
}

// The site as first served: a home page with two sections, a deeper page,
// an image, a sound, a mail address and a link to a page that is not there.
void ServeFirstSite(const ScratchFolder& site) {
  site.Write("index.html",
             Page("Home", "<h1>Welcome</h1><a href=\"a.html\">Section A</a> "
                          "<a href=\"b.html\">Section B</a> <img src=\"logo.gif\" alt=\"Logo\"> "
                          "<a href=\"media/tune.wav\">Tune</a> "
                          "<a href=\"mailto:web@example.com\">Mail</a> "
                          "<a href=\"missing.html\">Old page</a>"));
  site.Write("a.html", Page("Section A", "<a href=\"c.html\">Deeper</a> <a href=\"index.html\">Home</a>"));
  site.Write("b.html", Page("Section B", "<a href=\"a.html\">To A</a>"));
  site.Write("c.html", Page("Deep C", "<p>First words.</p>"));
  site.Write("logo.gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14));
  site.Write("media/tune.wav", "RIFF....WAVEfmt ");
}

// The site changed: section B is gone, C has more words, A links to a new
// page D.
void ChangeSite(const ScratchFolder& site) {
  site.Write("index.html",
             Page("Home", "<h1>Welcome</h1><a href=\"a.html\">Section A</a> "
                          "<img src=\"logo.gif\" alt=\"Logo\"> "
                          "<a href=\"media/tune.wav\">Tune</a> "
                          "<a href=\"mailto:web@example.com\">Mail</a> "
                          "<a href=\"missing.html\">Old page</a>"));
  fs::remove(site.PathOf("b.html"));
  site.Write("a.html", Page("Section A", "<a href=\"c.html\">Deeper</a> <a href=\"d.html\">New</a> "
                                         "<a href=\"index.html\">Home</a>"));
  site.Write("c.html", Page("Deep C", "<p>First words, and a good many more of them.</p>"));
  site.Write("d.html", Page("New D", "<p>Fresh.</p>"));
}

// A map and the server record that its document owns apart from it.
struct Map {
  std::unique_ptr<SERVER> server;  // goes after the map
  std::unique_ptr<SITE> site;
};

// A new map from a start address, explored to its end and verified.
Map Explore(const std::string& startUrl) {
  Map map;
  map.site = std::make_unique<SITE>(WebSiteStart(startUrl.c_str()));
  map.server.reset(map.site->Server);
  EXPECT_EQ(map.site->Explore(0, 0, 0, nullptr, nullptr, nullptr), kExploreGoesOn);
  while (map.site->ExploreStep(true)) {
  }
  EXPECT_EQ(map.site->VerifyLinks(Verify::kOffSite | Verify::kOnSite, nullptr, nullptr), kMapOk);
  return map;
}

Map Read(const std::string& path) {
  Map map;
  map.site = std::make_unique<SITE>();
  EXPECT_EQ(map.site->ReadMap(path.c_str(), nullptr, nullptr), kMapOk) << path;
  map.server.reset(map.site->Server);
  return map;
}

template <class T>
T* Find(const lst_List<T>& list, const std::string& url) {
  for (T* object : list) {
    if (object->ObjectURL && url == object->ObjectURL->CanonicalText()) return object;
  }
  return nullptr;
}

std::string UrlOf(const MapObject* object) {
  const auto* document = static_cast<const DocumentObject*>(object);
  return document->ObjectURL ? document->ObjectURL->CanonicalText() : "";
}

std::vector<std::string> Urls(const ObjectList& list) {
  std::vector<std::string> urls;
  for (lst_Node<MapObject>* node : list) urls.push_back(UrlOf(node->data));
  return urls;
}

uint32_t CountOf(const SITE& site) {
  return site.Pages.count + site.Images.count + site.Gateways.count + site.Media.count +
         site.Internet.count + site.Links.count;
}

// The lines of an export, without their CR LF ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

uint32_t CollectHits(CSearchQuery* query) {
  if (query->CurrentHit) {
    static_cast<std::vector<std::string>*>(query->Context)->push_back(UrlOf(query->CurrentHit));
  }
  return 0;
}

TEST(WholeRoad, MapExploreVerifySaveSearchCompareUpdatePublishExport) {
  FetchSession session;
  const ScratchFolder siteFolder("road-site");
  const ScratchFolder files("road-files");
  ServeFirstSite(siteFolder);
  NginxFixture nginx(siteFolder.Path());
  ASSERT_TRUE(nginx.Running()) << nginx.Error();
  auto url = [&](const char* path) { return nginx.Url(path); };

  // A new map of the site, explored and verified.
  Map first = Explore(url("/index.html"));
  SITE& one = *first.site;
  ASSERT_NE(one.HomePage, nullptr);
  EXPECT_EQ(one.Pages.count, 5u);  // home, A, B, C and the missing page
  EXPECT_EQ(one.Images.count, 1u);
  EXPECT_EQ(one.Media.count, 1u);
  EXPECT_EQ(one.Internet.count, 1u);
  PAGE* a = Find(one.Pages, url("/a.html"));
  PAGE* c = Find(one.Pages, url("/c.html"));
  PAGE* missing = Find(one.Pages, url("/missing.html"));
  ASSERT_TRUE(a && c && missing);
  EXPECT_STREQ(a->Title, "Section A");
  EXPECT_EQ(c->ParentPage, a);
  EXPECT_EQ(c->Level, 3);
  EXPECT_EQ(missing->bInstance, 0);
  EXPECT_EQ(missing->ObjectURL->status, kStatusHttpNotFound);
  EXPECT_EQ(Find(one.Images, url("/logo.gif"))->ObjectURL->status, kStatusHttpOk);

  // Annotated, saved, read back.
  one.HomePage->Name = one.Pool.Intern("Welcome page");
  a->Owner = one.Pool.Intern("Jo");
  a->PrivateNotes = one.Pool.Intern("check weekly");
  c->PublicNotes = one.Pool.Intern("the deep end");
  PrepareForSave(CurrentSaveFilter());
  ASSERT_EQ(one.WriteMap(files.PathOf("first.vtl").c_str(), 0, nullptr, nullptr), kMapOk);
  Map saved = Read(files.PathOf("first.vtl"));
  SITE& older = *saved.site;
  EXPECT_EQ(CountOf(older), CountOf(one));
  ASSERT_NE(older.HomePage, nullptr);
  EXPECT_STREQ(older.HomePage->Name, "Welcome page");
  PAGE* savedA = Find(older.Pages, url("/a.html"));
  ASSERT_NE(savedA, nullptr);
  EXPECT_STREQ(savedA->Owner, "Jo");
  EXPECT_STREQ(savedA->PrivateNotes, "check weekly");
  EXPECT_EQ(Find(older.Pages, url("/c.html"))->ParentPage, savedA);

  // Searched: the pages whose texts hold "Section".
  std::vector<std::string> hits;
  CSearchQuery query(&CollectHits, &hits);
  query.AddCriterion(std::make_unique<CSearchCriterion>(
      CSearchCriterion::kAnyType, CSearchCriterion::kAllObjectTexts, kOpTextContains, "Section",
      true));
  EXPECT_EQ(query.Search(older, kScopeEntireMap, nullptr), 1);
  EXPECT_THAT(hits, UnorderedElementsAre(url("/a.html"), url("/b.html")));

  // The site changes; a second map of it.
  ChangeSite(siteFolder);
  Map second = Explore(url("/index.html"));
  SITE& newer = *second.site;
  EXPECT_EQ(newer.Pages.count, 5u);  // home, A, C, D and the missing page
  PAGE* newA = Find(newer.Pages, url("/a.html"));
  PAGE* newC = Find(newer.Pages, url("/c.html"));
  PAGE* newD = Find(newer.Pages, url("/d.html"));
  ASSERT_TRUE(newA && newC && newD);
  EXPECT_EQ(Find(newer.Pages, url("/b.html")), nullptr);

  // Compared with the saved map and updated from it.
  ObjectList added;
  ObjectList changed;
  ObjectList orphans;
  EXPECT_EQ(newer.Compare(older, CompareOptions().Updating().Lists(&added, &changed, &orphans),
                          nullptr, nullptr),
            0);
  EXPECT_THAT(Urls(added), UnorderedElementsAre(url("/d.html")));
  EXPECT_THAT(Urls(orphans), UnorderedElementsAre(url("/b.html")));
  const std::vector<std::string> changedUrls = Urls(changed);
  const std::set<std::string> changedSet(changedUrls.begin(), changedUrls.end());
  EXPECT_TRUE(changedSet.count(url("/c.html"))) << "its size changed";
  EXPECT_TRUE(changedSet.count(url("/a.html"))) << "it links to one page more";
  EXPECT_FALSE(changedSet.count(url("/logo.gif")));
  EXPECT_STREQ(newer.HomePage->Name, "Welcome page");
  EXPECT_STREQ(newA->Owner, "Jo");
  const char* stamp = "Object Updated - [A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] "
                      "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}";
  EXPECT_THAT(newA->PrivateNotes, MatchesRegex(std::string("check weekly\r\n") + stamp));
  EXPECT_STREQ(newC->PublicNotes, "the deep end");
  EXPECT_EQ(newer.bModified, 1);

  // A filtered, compressed copy published and read back: no private fields.
  PrepareForPublish(CurrentSaveFilter());
  ASSERT_EQ(newer.WriteMap(files.PathOf("default.vtl").c_str(), 1, nullptr, nullptr), kMapOk);
  RestoreDefaultSaveFilter();
  const std::string published = FileText(files.PathOf("default.vtl"));
  ASSERT_GE(published.size(), 16u);
  EXPECT_EQ(published.substr(0, 8), std::string("QOLD\x01\x00\x00\x00", 8));
  Map copy = Read(files.PathOf("default.vtl"));
  ASSERT_NE(copy.site->HomePage, nullptr);
  EXPECT_STREQ(copy.site->HomePage->Name, "Welcome page");
  PAGE* copiedA = Find(copy.site->Pages, url("/a.html"));
  ASSERT_NE(copiedA, nullptr);
  EXPECT_EQ(copiedA->PrivateNotes, nullptr);
  EXPECT_EQ(copiedA->Owner, nullptr);
  EXPECT_LE(CountOf(*copy.site), CountOf(newer));

  // Both maps exported.
  for (SITE* site : {&older, &newer}) {
    const std::string path = files.PathOf(site == &older ? "first.txt" : "second.txt");
    ASSERT_EQ(site->Export(path.c_str(), nullptr, nullptr, nullptr), kMapOk);
    const std::vector<std::string> lines = Lines(FileText(path));
    ASSERT_EQ(lines.size(), 14u + CountOf(*site));
    EXPECT_EQ(lines[0], "SITE Info:");
    EXPECT_EQ(lines[1], "ServerDomain\t\"127.0.0.1:" + std::to_string(nginx.Port()) + "\"");
    EXPECT_EQ(lines[5], "Number of Pages\t" + std::to_string(site->Pages.count));
    EXPECT_EQ(lines[13].rfind("ObjectLabel\tObjectType\tObjectNumber", 0), 0u);
    // The home page's row comes first, with its name.
    EXPECT_NE(lines[14].find("\tPAGE\t1\t\tTRUE\t"), std::string::npos) << lines[14];
    EXPECT_NE(lines[14].find("\t\"Welcome page\"\t"), std::string::npos) << lines[14];
  }
}

}  // namespace
