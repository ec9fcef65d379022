// The SITE record: construction and initialisation, home paths, finders,
// media counts, numbering and the object numbers of a document being read.
#include "model/site.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "model_test_util.h"
#include "services/engine_services.h"

namespace {

// Exercises the SITE record as the owner of a whole map: how it starts, is emptied by Init, looks
// objects up, counts and numbers them. The constructor and Init both make their site the current
// one, which is state shared by the whole process, as are the engine services that DosNaming
// replaces to switch one option on. The finder and numbering tests fill a TestMap first and then
// query its site. NumberObjects turns objects into numbers, and ON2P with the table ON2PTable
// turns the numbers of a document back into objects.
struct DosNaming : EngineServices {
  int GetOptionInt(int id) override {
    return id == kOptForceDOSNaming ? 1 : EngineServices::GetOptionInt(id);
  }
};

// An empty site is usable at once: its URL table and gateway list exist and work on its own pool,
// while server, home page and texts are still null.
TEST(Site, DefaultConstructionGivesAnEmptyMapThatBecomesCurrent) {
  SITE site;
  EXPECT_EQ(CurrentSite(), &site);
  EXPECT_EQ(site.ObjectType, 0u);
  EXPECT_EQ(site.RecordClass, ObjectClass::kSite);
  EXPECT_EQ(site.Server, nullptr);
  EXPECT_EQ(site.HomePage, nullptr);
  EXPECT_EQ(site.SiteRoot, nullptr);
  EXPECT_EQ(site.RootPath, nullptr);
  EXPECT_EQ(site.RobotRules, nullptr);
  EXPECT_EQ(site.FieldTypes, nullptr);
  ASSERT_NE(site.UrlTable, nullptr);
  EXPECT_EQ(site.UrlTable->Pool(), &site.Pool);
  ASSERT_NE(site.GatewayDirs, nullptr);
  EXPECT_EQ(site.GatewayDirs->entries.count, 0u);
  EXPECT_EQ(site.GatewayDirs->pool, &site.Pool);
  EXPECT_EQ(site.Pool.ChunkCount(), 1u);
  // The order matches expected below, and the index in a failure message counts along this list.
  // Expansion, modified and robots start at 1, the others at 0.
  const uint8_t flags[8] = {site.bCarried,        site.bKeepCopies,  site.bDosNames,
                            site.bCheckExternal,  site.bAllowExpansion, site.bLinksAsIcons,
                            site.bModified,       site.bObeyRobots};
  const uint8_t expected[8] = {0, 0, 0, 0, 1, 0, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(flags[i], expected[i]) << "flag " << i;
  EXPECT_EQ(site.CreationTime, -1);
  EXPECT_EQ(site.CompareTime, -1);
  EXPECT_EQ(site.ThirdTime, -1);
  EXPECT_EQ(site.bPublished, 0);
  EXPECT_EQ(site.Pages.count + site.Links.count + site.VisitQueue.count, 0u);
}

TEST(Site, EightThreeNamesComeFromTheSetting) {
  DosNaming services;
  // Must be installed before the sites are made, since they take the option over into bDosNames
  // while being built or initialised.
  SetEngineServices(&services);
  SITE made;
  SITE initialised;
  initialised.Init(MapStart().Named("").Noted("").SiteRoot(""));
  // Put back before the checks, because services is a local object and the setting is global. The
  // sites keep the value they took.
  SetEngineServices(nullptr);
  EXPECT_EQ(made.bDosNames, 1);
  EXPECT_EQ(initialised.bDosNames, 1);
}

// Destroying a site clears the current one only if it is that site. Nothing falls back to an
// earlier site, so callers have to expect null.
TEST(Site, TheCurrentSiteIsClearedWhenItsMapGoes) {
  auto older = std::make_unique<SITE>();
  auto newer = std::make_unique<SITE>();
  EXPECT_EQ(CurrentSite(), newer.get());
  // older is not current at this point, so its end leaves newer in place.
  older.reset();
  EXPECT_EQ(CurrentSite(), newer.get());
  older = std::make_unique<SITE>();
  older->Init(MapStart().Named("").Noted("").SiteRoot(""));
  // Init also makes its site current, so the last one initialised wins, here newer, although older
  // was constructed later.
  newer->Init(MapStart().Named("").Noted("").SiteRoot(""));
  EXPECT_EQ(CurrentSite(), newer.get());
  // older is still alive, yet the current site becomes null.
  newer.reset();
  EXPECT_EQ(CurrentSite(), nullptr);
}

// Init on a map in use must leave nothing behind from the old one. After it, home and every other
// pointer into the old map are invalid.
TEST(Site, InitStartsANewMapAndFreesWhatTheOldOneHeld) {
  TestMap map;
  SITE& site = *map.site;
  PAGE* home = map.Page("index.html");
  map.Child("a.html", home);
  site.HomePage = home;
  site.GatewayDirs->Add("cgi-bin", "/cgi", 0);
  // These three are set away from their starting values so that the checks below can tell a reset
  // from a field left alone.
  site.bModified = 0;
  site.bObeyRobots = 0;
  site.bCarried = 5;

  // Taken before the call so that CreationTime can be bounded from both sides without knowing the
  // exact second.
  const std::time_t before = std::time(nullptr);
  EXPECT_EQ(site.Init(MapStart()
                          .Local()
                          .KeepCopies()
                          .CheckExternal()
                          .Named("My map")
                          .Noted("Public")
                          .SiteRoot("http://www.example.com/docs/")
                          .RootPath("C:\\maps\\example\\")),
            0);
  EXPECT_EQ(CurrentSite(), &site);
  EXPECT_EQ(site.Pages.count + site.Links.count, 0u);
  EXPECT_EQ(site.HomePage, nullptr);
  // The list is empty again but still there, and bound to the site's pool.
  EXPECT_EQ(site.GatewayDirs->entries.count, 0u);
  EXPECT_EQ(site.GatewayDirs->pool, &site.Pool);
  EXPECT_EQ(site.UrlTable->Pool(), &site.Pool);
  // Any text of the old map left in the pool, such as "cgi-bin", would raise this count.
  EXPECT_EQ(site.Pool.StringCount(), 4u);  // the three texts and the root path
  EXPECT_EQ(site.ObjectType, kKindSite);
  EXPECT_EQ(site.bLocal, 1);
  EXPECT_EQ(site.bKeepCopies, 1);
  EXPECT_EQ(site.bCheckExternal, 1);
  EXPECT_EQ(site.bCarried, 0);
  EXPECT_EQ(site.bModified, 1);
  EXPECT_EQ(site.bObeyRobots, 1);
  EXPECT_EQ(site.Name, site.Pool.Find("My map"));
  EXPECT_EQ(site.PublicNotes, site.Pool.Find("Public"));
  EXPECT_EQ(site.SiteRoot, site.Pool.Find("http://www.example.com/docs/"));
  EXPECT_EQ(site.PrivateNotes, nullptr);
  // Backslashes have become slashes and the closing one is cut off.
  EXPECT_STREQ(site.RootPath, "C:/maps/example");
  EXPECT_GE(site.CreationTime, before);
  EXPECT_LE(site.CreationTime, std::time(nullptr));
  EXPECT_EQ(site.CompareTime, -1);
  EXPECT_EQ(site.ThirdTime, -1);

  // The new map works as a fresh one.
  PAGE* page = map.Page("b.html");
  // The record must belong to the table the site has now, so addresses of the new map are
  // registered again.
  EXPECT_EQ(page->ObjectURL->Owner(), site.UrlTable.get());
}

// Backslashes turn into slashes and a single trailing slash is dropped: "/a//" keeps one and
// becomes "/a/", and "/" becomes the empty text. Null stays null, which is not the same as empty.
TEST(Site, InitNormalisesTheRootPath) {
  struct Case {
    const char* given;
    const char* kept;  // null: none
  } cases[] = {
      {"/srv/maps/", "/srv/maps"}, {"C:\\maps\\x", "C:/maps/x"}, {"/a//", "/a/"},
      {"/", ""},                   {"", ""},                    {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SITE site;
    site.Init(MapStart().Named("").Noted("").SiteRoot("").RootPath(c.given));
    if (c.kept) {
      EXPECT_STREQ(site.RootPath, c.kept) << c.given;
    } else {
      EXPECT_EQ(site.RootPath, nullptr);
    }
  }
}

// The last segment counts as a file if it has a dot and no file name was given. A dot in an
// earlier segment doesn't matter, so /lib.old/readme is all directory. When a file name is given,
// the whole path is taken as the directory, even /docs/index.html.
TEST(Site, SplitHomePathCutsOffAFileNameOnlyWhenItHasADot) {
  struct Case {
    const char* path;
    const char* file;
    // Tells "/index.html", which has a directory whose text is empty, from "index.html", which has
    // none.
    bool hasDirectory;
    const char* directory;
    const char* splitFile;
  } cases[] = {
      {"/docs/index.html", "", true, "/docs", "index.html"},
      {"/docs/", "", true, "/docs", ""},
      {"/lib.old/readme", "", true, "/lib.old/readme", ""},
      {"\\docs\\sub\\page.htm", "", true, "/docs/sub", "page.htm"},
      {"index.html", "", false, "", "index.html"},
      {"/index.html", "", true, "", "index.html"},
      {"/", "", true, "", ""},
      {"", "", false, "", ""},
      {"/docs/index.html", "home.htm", true, "/docs/index.html", "home.htm"},
      {"/docs/", "home.htm", true, "/docs", "home.htm"},
  };
  for (const Case& c : cases) {
    // Works on the two texts alone and needs no site.
    const SITE::HomePath split = SITE::SplitHomePath(c.path, c.file);
    EXPECT_EQ(split.hasDirectory, c.hasDirectory) << c.path;
    EXPECT_EQ(split.directory, c.directory) << c.path;
    EXPECT_EQ(split.file, c.splitFile) << c.path;
  }
}

// Address() makes records that are in no table, so a finder that compared pointers would find
// nothing.
TEST(Site, FindersCompareUrlsByTheirIdentity) {
  TestMap map;
  SITE& site = *map.site;
  PAGE* home = map.Page("index.html");
  IMAGE* image = map.Image("logo.gif", home);
  MEDIA* media = map.Media("clip.mpg", home);
  GATEWAY* gateway = GATEWAY::Create(site, NewObject(kKindGateway, home, 2).Named("").Noted(""),
                                     map.Url("/cgi-bin/x.pl"));
  INTERNET* mail = INTERNET::Create(site, NewObject(kKindInternet, home, 2).Named("").Noted(""),
                                    map.Url("mailto:a@www.example.com"));

  // Equal addresses, other records.
  EXPECT_EQ(site.FindPage(map.Address("index.html").get()), home);
  EXPECT_EQ(site.FindImage(map.Address("logo.gif").get()), image);
  EXPECT_EQ(site.FindMedia(map.Address("clip.mpg").get()), media);
  EXPECT_EQ(site.FindGateway(map.Address("/cgi-bin/x.pl").get()), gateway);
  EXPECT_EQ(site.FindInternet(map.Address("mailto:a@www.example.com").get()), mail);
  // Each finder searches the list of its own class: the image's address is known to the map but is
  // not a page's.
  EXPECT_EQ(site.FindPage(map.Address("logo.gif").get()), nullptr);
  EXPECT_EQ(site.FindImage(map.Address("index.html").get()), nullptr);
  EXPECT_EQ(site.FindPage(nullptr), nullptr);
}

// Looks for the counterpart of a link from another map. The flag chooses how its ends are
// compared: false by their URLs, true by their object numbers. The address as written in the page
// has to match in both cases.
TEST(Site, FindLinkMatchesByUrlsOrByNumbersAndTheRealUrl) {
  auto build = [](TestMap& map) {
    PAGE* home = map.Page("index.html");
    PAGE* a = map.Page("a.html", home);
    LINK::Create(*map.site, *home, *a,
                 NewLink(kKindLinkFirstDiscovery, "", "a.html").TargetKind(kKindPage));
    // Same ends and same kind as the link before it, so RealURL alone tells the two apart.
    LINK::Create(*map.site, *home, *a,
                 NewLink(kKindLinkFirstDiscovery, "", "./a.html").TargetKind(kKindPage));
    return a;
  };
  TestMap map, other;
  build(map);
  build(other);
  std::array<uint32_t, 6> counts{};
  // Both maps were built alike, so equal objects get equal numbers. Comparing by number depends on
  // this.
  map.site->NumberObjects(0, counts);
  other.site->NumberObjects(0, counts);

  // The tail is the link written "./a.html"; matching on its ends alone would stop at the head.
  LINK* second = other.site->Links.tail;
  EXPECT_EQ(map.site->FindLink(*second, false), map.site->Links.tail);
  EXPECT_EQ(map.site->FindLink(*second, true), map.site->Links.tail);
  // Interned in the other map's pool, since a link's texts belong to the pool of its own site.
  second->RealURL = other.site->Pool.Intern("b.html");
  EXPECT_EQ(map.site->FindLink(*second, false), nullptr);

  LINK* first = other.site->Links.head;
  // An end without a number can't be matched by number, though its URL still finds the link.
  first->ParentPage->ObjectNumber = -1;
  EXPECT_EQ(map.site->FindLink(*first, true), nullptr);
  EXPECT_EQ(map.site->FindLink(*first, false), map.site->Links.head);
  // home is first in the page list and so had number 1. It is restored so that the next check
  // depends on the link's kind alone.
  first->ParentPage->ObjectNumber = 1;
  first->ObjectType = kKindLinkDeeper;
  EXPECT_EQ(map.site->FindLink(*first, true), nullptr);
}

// The return value is the number of all media, whatever the counters say. The nine kinds give 2 +
// 1 + 1 + 1 counted media, and four that belong to no counter.
TEST(Site, CountMediaCountsByContentKindWhenCountersAreGiven) {
  TestMap map;
  PAGE* home = map.Page("index.html");
  const uint32_t kinds[] = {0x5003, 0x5001, 0x4002, 0x200C, 0x0003, 0x1001, 0x3001, 0xFFFF, 0};
  for (uint32_t kind : kinds) {
    MEDIA* media = map.Media(("m" + std::to_string(kind)).c_str(), home);
    // The names have no extension, and the kind is set by hand so that the test doesn't rest on
    // the content table.
    media->ObjectURL->contentKind = kind;
  }
  // Starting at 9 shows that counters are set afresh and not added to: audio ends at 2, not at 11.
  uint32_t audio = 9, video = 9, application = 9, text = 9;
  // Nothing is sorted by kind unless one of the first three counters is given; a text counter
  // alone does not set it off.
  EXPECT_EQ(map.site->CountMedia(nullptr, nullptr, nullptr, &text), 9u);
  EXPECT_EQ(text, 9u);  // untouched: the first three are null
  EXPECT_EQ(map.site->CountMedia(&audio, &video, &application, &text), 9u);
  EXPECT_EQ(audio, 2u);
  EXPECT_EQ(video, 1u);
  EXPECT_EQ(application, 1u);
  EXPECT_EQ(text, 1u);
  // One of the first three is enough, and null counters are passed over.
  EXPECT_EQ(map.site->CountMedia(nullptr, &video, nullptr, nullptr), 9u);
  EXPECT_EQ(video, 1u);
}

// Walks the lists in the order in which numbers are handed out, so a complete map reads 1, 2, 3
// and so on. Images come before gateways, then media, then internet services, with links last.
std::vector<int32_t> Numbers(const SITE& site) {
  std::vector<int32_t> numbers;
  for (const PAGE* o : site.Pages) numbers.push_back(o->ObjectNumber);
  for (const IMAGE* o : site.Images) numbers.push_back(o->ObjectNumber);
  for (const GATEWAY* o : site.Gateways) numbers.push_back(o->ObjectNumber);
  for (const MEDIA* o : site.Media) numbers.push_back(o->ObjectNumber);
  for (const INTERNET* o : site.Internet) numbers.push_back(o->ObjectNumber);
  for (const LINK* o : site.Links) numbers.push_back(o->ObjectNumber);
  return numbers;
}

// Numbers start at 1 and run on from class to class. The counts use another order: in the case
// with every class the two media stand in the fifth place, after the internet service, though
// media are numbered before it.
TEST(Site, NumberingRunsAcrossClassesAndCountsInItsOwnOrder) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below can't capture and reach everything through
    // the TestMap.
    void (*build)(TestMap&);
    int mode;
    std::vector<int32_t> numbers;
    std::array<uint32_t, 6> counts;
  } cases[] = {
      {"three pages, two images, four links",
       [](TestMap& m) {
         // Child makes a link along with its page, so two children and two image links give the
         // four links, numbered 6 to 9 after three pages and two images.
         PAGE* home = m.Page("index.html");
         PAGE* a = m.Child("a.html", home);
         m.Child("b.html", a);
         m.Link(home, m.Image("x.gif", home), kKindLinkFirstDiscovery);
         m.Link(a, m.Image("y.gif", a), kKindLinkFirstDiscovery);
       },
       0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 2, 0, 0, 0, 4}},
      {"every class",
       [](TestMap& m) {
         PAGE* home = m.Page("index.html");
         m.Media("m1.mpg", home);
         INTERNET::Create(*m.site, NewObject(kKindInternet, home, 2).Named("").Noted(""),
                          m.Url("mailto:a@b.example"));
         m.Media("m2.mpg", home);
         GATEWAY::Create(*m.site, NewObject(kKindGateway, home, 2).Named("").Noted(""),
                         m.Url("x.pl"));
         m.Image("x.gif", home);
         m.Page("b.html", home);
         m.Link(home, m.site->Media.head, kKindLinkFirstDiscovery);
       },
       0, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 1, 1, 2, 1}},
      {"a page whose parent stands later in the list",
       [](TestMap& m) {
         // The child is listed before its parent. It must still be numbered, and first, since
         // numbers follow the list and not the tree.
         PAGE* child = m.Page("child.html");
         PAGE* home = m.Page("index.html");
         child->ParentPage = home;
         child->Level = 2;
         m.Image("x.gif", child);
         m.Link(home, child, kKindLinkFirstDiscovery);
       },
       0, {1, 2, 3, 4}, {2, 1, 0, 0, 0, 1}},
      {"pages on a parent cycle and what hangs below them",
       [](TestMap& m) {
         // Pages whose parents never lead to a top page get no number, and neither does what hangs
         // below them: a and b form the cycle, c and the image depend on it, so home alone is
         // numbered.
         PAGE* home = m.Page("index.html");
         PAGE* a = m.Page("a.html", home);
         PAGE* b = m.Page("b.html", a);
         a->ParentPage = b;  // a and b are each other's parents
         m.Page("c.html", b);
         m.Image("x.gif", a);
         m.Link(home, a, kKindLinkDeeper);
         m.Link(a, b, kKindLinkFirstDiscovery);
         // The one link with both ends numbered. It gets 2, while the link from home to a is left
         // out because its target has no number.
         m.Link(home, home, kKindLinkWithinPage);
       },
       0, {1, -1, -1, -1, -1, -1, -1, 2}, {1, 0, 0, 0, 0, 1}},
      {"a mode that takes nothing",
       [](TestMap& m) {
         // Mode 7 accepts no object, so all numbers stay -1 and the counts are zero. The call
         // still returns 0.
         PAGE* home = m.Page("index.html");
         m.Child("a.html", home);
       },
       7, {-1, -1, -1}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TestMap map;
    c.build(map);
    std::array<uint32_t, 6> counts;
    // Filled with a wrong value so that counts the call fails to reset would show up.
    counts.fill(99);
    EXPECT_EQ(map.site->NumberObjects(c.mode, counts), 0);
    EXPECT_EQ(Numbers(*map.site), c.numbers) << c.name;
    EXPECT_EQ(counts, c.counts) << c.name;
  }
}

// A map read from a document: its objects entered by number.
class ReadMap : public ::testing::Test {
 protected:
  // Sets the table up as a reader would leave it, with the object number as the index. Slots 0 and
  // 3 are empty, and the link has number 4.
  void SetUp() override {
    home_ = map_.Page("index.html");
    image_ = map_.Image("logo.gif", home_);
    link_ = map_.Link(home_, image_, kKindLinkFirstDiscovery);
    site().ON2PTable = {nullptr, home_, image_, nullptr, link_};
  }
  SITE& site() { return *map_.site; }

  // Owns the objects; the three pointers below merely refer into it.
  TestMap map_;
  PAGE* home_ = nullptr;
  IMAGE* image_ = nullptr;
  LINK* link_ = nullptr;
};

// Number 0 means no object and is a success with a null result. Any other number must lead to a
// filled slot whose object is of an expected class, otherwise the result is -1.
TEST_F(ReadMap, ON2PGivesTheObjectOfTheExpectedClassesOrAnError) {
  struct Case {
    uint32_t number;
    // A mask of classes, so one call can admit several: kTargetClasses takes the image at 2 but
    // not the link at 4.
    ClassMask expected;
    int result;
    MapObject* object;
  } cases[] = {
      {0, ClassBit(ObjectClass::kPage), 0, nullptr},
      {1, ClassBit(ObjectClass::kPage), 0, home_},
      {2, kTargetClasses, 0, image_},
      {4, ClassBit(ObjectClass::kLink), 0, link_},
      {2, ClassBit(ObjectClass::kPage), -1, nullptr},  // an image where a page belongs
      {4, kTargetClasses, -1, nullptr},
      {3, kTargetClasses, -1, nullptr},  // an empty slot
      {5, kTargetClasses, -1, nullptr},  // beyond the objects read
      {0xFFFFFFFF, kTargetClasses, -1, nullptr},
  };
  for (const Case& c : cases) {
    // Starts at a real object so that the null expected on failure proves that ON2P wrote it. The
    // largest number, 0xFFFFFFFF, must fail the range check and not wrap round to a slot.
    MapObject* object = home_;
    EXPECT_EQ(ON2P(site(), c.number, c.expected, &object), c.result) << c.number;
    EXPECT_EQ(object, c.object) << c.number;
  }
}

}  // namespace

namespace {

// The current SITE changes where a map is made or read, never for a look at
// a document that may not become a map (a server's published map).
TEST(CurrentSite, AScratchMapNeverBecomesTheCurrentOne) {
  SITE map;
  EXPECT_EQ(CurrentSite(), &map);
  {
    // The Scratch tag picks a constructor that leaves the current site alone. The inner block ends
    // the scratch map's life, so the check after it covers its destructor too.
    SITE scratch{SITE::Scratch{}};
    EXPECT_EQ(CurrentSite(), &map);
  }
  EXPECT_EQ(CurrentSite(), &map);
}

}  // namespace
