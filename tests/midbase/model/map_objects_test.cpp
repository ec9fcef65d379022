// Map objects: their construction, the links between them and who frees what.
#include "model/map_objects.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/site.h"
#include "model_test_util.h"
#include "scratch_folder.h"
#include "types/content_types.h"

namespace {

// Builds pages, images, media, gateways, internet services, links and server records and checks
// the fields they end up with. A TestMap supplies a SITE with its own URL and a SERVER; Create
// takes the site and a NewObject or NewLink description, resolves the address and enters the
// object in the site's lists. URL records point back to their objects and texts are pooled, so
// many checks compare pointers rather than contents. Parents are made before children, since the
// helpers work out a child's level from its parent. The LocalFiles fixture adds a scratch
// directory for objects that look up their files on disk.
TEST(MapObjects, DefaultConstructorsGiveTheEmptyValues) {
  PAGE page;
  EXPECT_EQ(page.ObjectNumber, -1);
  EXPECT_EQ(page.ObjectType, 0u);
  EXPECT_EQ(page.bVisible, 1);
  EXPECT_EQ(page.bIsOpen, 0);
  EXPECT_EQ(page.bShowTo, 1);
  EXPECT_EQ(page.bDynamic, 1);
  EXPECT_EQ(page.bInstance, 0);
  EXPECT_EQ(page.FetchNumber, -1);
  EXPECT_EQ(page.PageSize, 0u);
  EXPECT_EQ(page.bIncludeFrom, 1);
  EXPECT_EQ(page.RecordClass, ObjectClass::kPage);
  IMAGE image;
  EXPECT_EQ(image.Size, -1);
  EXPECT_EQ(image.ImageMap, nullptr);
  GATEWAY gateway;
  EXPECT_EQ(gateway.bPost, 1);
  EXPECT_EQ(gateway.Language, 0);
  LINK link;
  EXPECT_EQ(link.NumRefs, 0);
  EXPECT_EQ(link.Referenced, nullptr);
  EXPECT_EQ(link.ObjectNumber, -1);
  EXPECT_EQ(As<PAGE>(&link), nullptr);
  EXPECT_EQ(As<LINK>(&link), &link);
}

TEST(MapObjects, APageGetsItsUrlFromTheMapsTable) {
  TestMap map;
  // The address is resolved against the site's URL, so index.html replaces the last segment of
  // /docs/index.html.
  PAGE* home =
      PAGE::Create(*map.site, NewObject(kKindPage, nullptr, 1).Named("Home").Noted("note").Framed(),
                   nullptr, "index.html");
  ASSERT_NE(home->ObjectURL, nullptr);
  EXPECT_STREQ(home->ObjectURL->CanonicalText(), "http://www.example.com/docs/index.html");
  // The URL record points back to the page, and later tests use this link to tell whose record an
  // address is.
  EXPECT_EQ(home->ObjectURL->object, home);
  EXPECT_EQ(home->site, map.site.get());
  EXPECT_EQ(map.site->Pages.head, home);
  EXPECT_EQ(home->ObjectType, kKindPage);
  EXPECT_EQ(home->Level, 1);
  EXPECT_STREQ(home->Name, "Home");
  // Both sides are char pointers, so this compares addresses: the note must be the pooled copy
  // itself, not an equal text elsewhere.
  EXPECT_EQ(home->PublicNotes, map.site->Pool.Find("note"));
  EXPECT_EQ(home->HyperLink, home->PublicNotes);
  EXPECT_EQ(home->bInstance, 1);
  EXPECT_EQ(home->bFrame, 1);
  // The page was made without Local(), so no file was measured and both sizes hold the unknown
  // value.
  EXPECT_EQ(home->PageSize, kUnknownSize);
  EXPECT_EQ(home->TotalSize, kUnknownSize);

  PAGE* child = map.Page("a/b.html", home);
  EXPECT_STREQ(child->ObjectURL->CanonicalText(), "http://www.example.com/docs/a/b.html");
  EXPECT_EQ(child->ParentPage, home);
  EXPECT_EQ(map.site->Pages.count, 2u);
  EXPECT_EQ(home->next, child);
}

// Parsing through a record attached to the table gives back the record already registered under
// the address, if there is one.
TEST(MapObjects, APagesUrlIsTheRecordInternedInTheMapsTable) {
  TestMap map;
  PAGE* home = map.Page("index.html");
  CObjectUrl* url = home->ObjectURL.get();
  EXPECT_EQ(url->Owner(), map.site->UrlTable.get());
  // Every spelling of the address finds the page's record.
  for (const char* address : {"index.html", "./index.html#top", "/docs/index.html?q=1",
                              "HTTP://WWW.EXAMPLE.COM/docs/index.html"}) {
    // A fresh record on the same table: Parse must answer with the page's record and not with this
    // one. Dot segments, the fragment, the query and the case of scheme and host make no
    // difference to the match.
    CObjectUrl again(map.site->UrlTable.get());
    EXPECT_EQ(again.Parse(address, map.site->ObjectURL.get(), nullptr), url) << address;
  }
  // Its texts live in the map's pool; its kind comes from the content table.
  EXPECT_EQ(map.site->Pool.Find(url->CanonicalText()), url->CanonicalText());
  EXPECT_EQ(map.site->Pool.Find(url->Host()), url->Host());
  EXPECT_EQ(url->contentKind, kContentHtml);
  EXPECT_STREQ(url->MimeText(), "text/html");
  // The lookup goes the other way here, from the URL record to the page that holds it.
  EXPECT_EQ(map.site->FindPage(url), home);
}

// Two pages may share an address but not a URL record, because a record has one object and is
// freed by the page that holds it. The second page therefore gets an equal record outside the
// table, and lookups keep leading to the first page.
TEST(MapObjects, AnAddressThatBelongsToAnotherObjectGivesThePageARecordOfItsOwn) {
  TestMap map;
  PAGE* first = map.Page("same.html");
  PAGE* second = map.Page("same.html");
  EXPECT_NE(second->ObjectURL.get(), first->ObjectURL.get());
  EXPECT_TRUE(second->ObjectURL->IsEqual(*first->ObjectURL));
  EXPECT_EQ(first->ObjectURL->object, first);
  EXPECT_EQ(second->ObjectURL->object, second);
  // The table keeps the first page's record; the second page's is its own.
  CObjectUrl lookup(map.site->UrlTable.get());
  EXPECT_EQ(lookup.Parse("same.html", map.site->ObjectURL.get(), nullptr),
            first->ObjectURL.get());
  // FindPage compares addresses, so even the second page's own record leads to the first page.
  EXPECT_EQ(map.site->FindPage(second->ObjectURL.get()), first);
  // The page's own record knows its content as the table's does.
  EXPECT_EQ(second->ObjectURL->contentKind, kContentHtml);
  EXPECT_STREQ(second->ObjectURL->MimeText(), "text/html");
  // The display type depends on the content kind, so a record outside the table must have that
  // kind filled in too.
  EXPECT_EQ(TypeCode(*second), 0x301);
  // Both are freed once, with the map.
}

TEST(MapObjects, ARegisteredRecordOfNoObjectIsTakenOver) {
  TestMap map;
  // Giving up the unique_ptr leaves the table's entry without an owner. The page must adopt this
  // very record, after which its ObjectURL frees it.
  CObjectUrl* orphan = map.Url("orphan.html").release();  // registered, owned by no one
  PAGE* page = map.Page("orphan.html");
  EXPECT_EQ(page->ObjectURL.get(), orphan);
  EXPECT_EQ(orphan->object, page);
}

// A null address is no reason to refuse the page: it still joins the site's list, and code that
// walks Pages must expect a null ObjectURL.
TEST(MapObjects, AnAddressThatDoesNotResolveLeavesThePageWithoutUrl) {
  TestMap map;
  EXPECT_EQ(map.Page(nullptr)->ObjectURL, nullptr);
  EXPECT_EQ(map.site->Pages.count, 1u);
}

// Lays out a server root in a scratch folder, with /docs already present, so that tests can place
// files of known size and time below it.
class LocalFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(root_.empty());
    ASSERT_EQ(mkdir((root_ + "/docs").c_str(), 0700), 0);
  }
  // Writes size bytes and then sets the file's times. The path is joined to the root as it stands,
  // so relative must begin with a slash and its directory must exist.
  void MakeFile(const std::string& relative, size_t size, time_t modified) {
    const std::string path = root_ + relative;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(std::string(size, 'x').data(), 1, size, f);
    std::fclose(f);
    // Access and modification time get the same value. They are set after the file is closed,
    // since a later write would move the modification time again.
    const struct timeval times[2] = {{modified, 0}, {modified, 0}};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
  }
  ScratchFolder scratch_{"model-local"};
  // Initialised from scratch_, so it must stay declared after it: members are built in the order
  // of their declaration.
  const std::string root_ = scratch_.Path();
};

// With Local() set, an object's path is the server root followed by the URL's path. Size and date
// come from the file found there.
TEST_F(LocalFiles, LocalObjectsFindTheirFilesUnderTheServerRoot) {
  MakeFile("/docs/index.html", 1234, 820454400);
  MakeFile("/docs/logo.gif", 77, 820454400);
  // The scratch folder is the server root, so /docs/index.html on the server is root_ +
  // "/docs/index.html" on disk.
  TestMap map("http://www.example.com/docs/", root_.c_str(), "index.html");
  SITE& site = *map.site;

  // The empty address stands for the site's directory /docs/, which names no file; the server's
  // home file name, index.html, completes the path.
  PAGE* home =
      PAGE::Create(site, NewObject(kKindPage, nullptr, 1).Named("").Noted("").Local(), nullptr, "");
  EXPECT_EQ(std::string(home->LocalPath), root_ + "/docs/index.html");
  EXPECT_EQ(home->PageSize, 1234u);
  EXPECT_EQ(home->TotalSize, 1234u);
  EXPECT_EQ(home->ObjectURL->date, 820454400);

  // A file that isn't there still leaves its path in LocalPath. Only the size and the date tell
  // that it was not found.
  PAGE* missing = PAGE::Create(site, NewObject(kKindPage, home, 2).Named("").Noted("").Local(),
                               nullptr, "gone.html");
  EXPECT_EQ(std::string(missing->LocalPath), root_ + "/docs/gone.html");
  EXPECT_EQ(missing->PageSize, kUnknownSize);
  EXPECT_EQ(missing->ObjectURL->date, -1);

  // logo.gif was written with 77 bytes, and that is the size the image reports.
  IMAGE* logo = IMAGE::Create(site, NewObject(kKindImage, home, 2).Named("").Noted("").Local(),
                              map.Url("logo.gif"), ImageFacts().Alt("Logo").Map().InLine());
  EXPECT_EQ(logo->Size, 77);
  EXPECT_STREQ(logo->AltString, "Logo");
  EXPECT_EQ(logo->bIsMap, 1);
  // An address that ends in a slash has no file name, so the image falls back on the name "image".
  // No such file exists and Size stays -1.
  IMAGE* unnamed = IMAGE::Create(site, NewObject(kKindImage, home, 2).Named("").Noted("").Local(),
                                 map.Url("pictures/"), ImageFacts().Alt("").InLine());
  EXPECT_EQ(std::string(unnamed->LocalPath), root_ + "/docs/pictures/image");
  EXPECT_EQ(unnamed->Size, -1);
  // Media do the same with the name "media".
  MEDIA* clip = MEDIA::Create(site, NewObject(kKindMedia, home, 2).Named("").Noted("").Local(),
                              map.Url("clips/"));
  EXPECT_EQ(std::string(clip->LocalPath), root_ + "/docs/clips/media");
  GATEWAY* script =
      GATEWAY::Create(site, NewObject(kKindGateway, home, 2).Named("x.pl").Noted("POST").Local(),
                      map.Url("/cgi-bin/x.pl"));
  // A gateway gets no local path, even though Local() was asked for.
  EXPECT_EQ(script->LocalPath, nullptr);
  EXPECT_EQ(script->bPost, 1);
  EXPECT_EQ(script->bInstance, 1);
}

// The home file name is "..", which would climb out of the page's directory. The page gets no path
// at all, and with no path there is no file to take size or date from.
TEST_F(LocalFiles, ADefaultNameThatLeavesTheRootGivesNoLocalPath) {
  MakeFile("/docs/index.html", 10, 820454400);
  TestMap map("http://www.example.com/docs/", (root_ + "/docs/sub").c_str(), "..");
  PAGE* home = PAGE::Create(*map.site, NewObject(kKindPage, nullptr, 1).Named("").Noted("").Local(),
                            nullptr, "");
  EXPECT_EQ(home->LocalPath, nullptr);
  EXPECT_EQ(home->PageSize, kUnknownSize);
  EXPECT_EQ(home->ObjectURL->date, -1);
}

// INTERNET::Create narrows the general kind by the URL's scheme, so mailto: under kKindInternet
// becomes kKindMailto. Schemes without a kind of their own, telnet and snews here, keep the
// general one. The display type follows the scheme in every case.
TEST(MapObjects, InternetServicesTakeTheKindOfTheirScheme) {
  struct Case {
    const char* address;
    // The kind the caller asks for. One that is already specific stays: a mailto: address given as
    // kKindFtp remains kKindFtp but shows type 0x201.
    uint32_t given;
    uint32_t kind;
    uint16_t type;  // display type: by the scheme, whatever the kind
  } cases[] = {
      {"mailto:webmaster@www.example.com", kKindInternet, kKindMailto, 0x201},
      {"mailto:first.last@example.com", kKindInternet, kKindMailto, 0x201},
      {"ftp://ftp.example.com/pub/", kKindInternet, kKindFtp, 0x202},
      {"gopher://gopher.example.com/", kKindInternet, kKindGopher, 0x203},
      {"news://news.example.com/comp.infosystems", kKindInternet, kKindNews, 0x204},
      {"news:comp.lang.c", kKindInternet, kKindNews, 0x204},
      {"wais://wais.example.com/db", kKindInternet, kKindWais, 0x205},
      {"telnet://bbs.example.com/", kKindInternet, kKindInternet, 0x206},
      {"snews://news.example.com/x", kKindInternet, kKindInternet, 0x207},
      {"mailto:a@b.example", kKindFtp, kKindFtp, 0x201},  // only 0x7000 is refined
  };
  TestMap map;
  PAGE* home = map.Page("index.html");
  for (const Case& c : cases) {
    // Url() expects its address to be new to the table, so no address may appear twice among the
    // cases.
    INTERNET* service = INTERNET::Create(*map.site, NewObject(c.given, home, 2).Named("").Noted(""),
                                         map.Url(c.address));
    EXPECT_EQ(service->ObjectType, c.kind) << c.address;
    EXPECT_EQ(TypeCode(*service), c.type) << c.address;
    EXPECT_EQ(service->ObjectURL->object, service);
  }
  EXPECT_EQ(map.site->Internet.count, std::size(cases));
}

// A link's level is its source page's level plus one: from home at level 1 it is 2, from other at
// level 2 it is 3. The target's Routes keep the first link from each source page, while the site's
// Links keep them all.
TEST(MapObjects, ALinkTakesItsPagesLevelAndJoinsItsTargetsRoutesOncePerPage) {
  TestMap map;
  PAGE* home = map.Page("index.html");
  PAGE* other = map.Page("other.html", home);
  PAGE* target = map.Page("target.html", home);

  LINK* first = LINK::Create(*map.site, *home, *target,
                             NewLink(kKindLinkFirstDiscovery, "Target", "target.html").Virtual());
  EXPECT_EQ(first->Level, 2);
  EXPECT_EQ(first->NumRefs, 1);
  EXPECT_EQ(first->ParentPage, home);
  EXPECT_EQ(first->Referenced, target);
  // The description named no target kind, so this one comes from the target object.
  EXPECT_EQ(first->TargetKind, kKindPage);
  EXPECT_EQ(first->bVirtual, 1);
  EXPECT_STREQ(first->HyperLink, "Target");
  EXPECT_EQ(first->RealURL, map.site->Pool.Find("target.html"));
  EXPECT_EQ(map.site->Links.tail, first);

  LINK* second = LINK::Create(*map.site, *other, *target,
                              NewLink(kKindLinkSameLevel, "", "").TargetKind(kKindPage));
  // The second link from other to the same target. It gets into the site's Links but not into the
  // target's Routes.
  LINK* third = LINK::Create(*map.site, *other, *target,
                             NewLink(kKindLinkSameLevel, "", "").TargetKind(kKindPage));
  EXPECT_EQ(second->Level, 3);
  ASSERT_EQ(target->Routes.count, 2u);
  EXPECT_EQ(target->Routes.head->data, first);
  EXPECT_EQ(target->Routes.tail->data, second);
  // Routes holds nodes that refer to links, so membership is tested with lst_Find rather than
  // through the link's own fields.
  EXPECT_EQ(lst_Find(&target->Routes, third), nullptr);
  EXPECT_EQ(map.site->Links.count, 3u);
  EXPECT_EQ(home->BrokenLinks, 0);
}

// Repeats the rule of one route per page with enough sources to show that it holds as the list
// grows, and that HasRouteFrom agrees with the list however a route got there.
TEST(MapObjects, ATargetOfManyPagesStillTakesOneRoutePerPage) {
  TestMap map;
  PAGE* home = map.Page("index.html");
  std::vector<PAGE*> pages;
  for (int i = 0; i < 100; ++i) {
    pages.push_back(map.Page(("p" + std::to_string(i) + ".html").c_str(), home));
  }
  auto link = [&](PAGE* from, PAGE* to) {
    return LINK::Create(*map.site, *from, *to,
                        NewLink(kKindLinkUpward, "", "").TargetKind(kKindPage));
  };
  for (int i = 0; i < 60; ++i) link(pages[i], home);
  EXPECT_EQ(home->Routes.count, 60u);
  // A repeat from an early page and one from the latest page: neither may add a route.
  LINK* again = link(pages[3], home);
  link(pages[59], home);
  EXPECT_EQ(home->Routes.count, 60u);
  EXPECT_EQ(lst_Find(&home->Routes, again), nullptr);
  EXPECT_TRUE(home->HasRouteFrom(pages[59]));
  EXPECT_FALSE(home->HasRouteFrom(pages[60]));
  // A route put into the list as the map reader does counts as well.
  lst_Append(&home->Routes, link(pages[60], pages[99]));
  EXPECT_TRUE(home->HasRouteFrom(pages[60]));
  // Of these 100 pages 60 have a route from the first loop and pages[60] has the one appended by
  // hand, so 39 new routes bring the count to 100.
  for (PAGE* page : pages) link(page, home);
  EXPECT_EQ(home->Routes.count, 100u);
}

// The count is kept on the source page and goes up per link, not per target: two links to one
// missing page make 2.
TEST(MapObjects, ALinkToAnObjectNotFoundCountsAsBroken) {
  TestMap map;
  PAGE* home = map.Page("index.html");
  PAGE* gone = map.Page("gone.html", home);
  // Cleared before the links are made, because LINK::Create reads it at that moment.
  gone->bInstance = 0;
  LINK::Create(*map.site, *home, *gone,
               NewLink(kKindLinkFirstDiscovery, "", "").TargetKind(kKindPage));
  LINK::Create(*map.site, *home, *gone,
               NewLink(kKindLinkFirstDiscovery, "", "").TargetKind(kKindPage));
  EXPECT_EQ(home->BrokenLinks, 2);
}

// If one end lies within the site and the other does not, the link crosses. Two ends within never
// cross. With both ends outside the hosts decide, and a target's redirect then stands in for its
// own address: other.example to third.example crosses, but not when the answer came from
// other.example.
TEST(MapObjects, LinksBetweenSitesAreThoseThatCrossTheSitesBoundary) {
  constexpr const char* kSite = "http://www.example.com/docs/";
  struct Case {
    const char* site;
    const char* source;
    const char* target;
    const char* targetRedirect;  // the target's answer came from here
    uint8_t betweenSites;
  } cases[] = {
      {kSite, "http://www.example.com/docs/a.html", "http://www.example.com/docs/b.html", nullptr,
       0},
      {kSite, "http://www.example.com/docs/a.html", "http://other.example/b.html", nullptr, 1},
      {kSite, "http://other.example/a.html", "http://www.example.com/docs/b.html", nullptr, 1},
      {kSite, "http://other.example/a.html", "http://other.example/x/b.html", nullptr, 0},
      {kSite, "http://other.example/a.html", "http://third.example/b.html", nullptr, 1},
      {kSite, "http://www.example.com/private/a.html", "http://www.example.com/old/b.html",
       nullptr, 0},
      {kSite, "http://other.example/a.html", "http://third.example/b.html",
       "http://other.example/c", 0},
      {kSite, "http://www.example.com/docs/a.html", "http://www.example.com/docs/b.html",
       "http://other.example/c", 0},  // within is judged on the URL as made
      // The site's directory ends at a segment boundary.
      {kSite, "http://www.example.com/docs/a.html", "http://www.example.com/docs/sub/b.html",
       nullptr, 0},
      {kSite, "http://www.example.com/docs/a.html", "http://www.example.com/docsx/b.html",
       nullptr, 1},
      {kSite, "http://www.example.com/docs/a.html", "http://www.example.com/b.html", nullptr, 1},
      // Ports: an absent port is 80, another port is another site.
      {kSite, "http://www.example.com:80/docs/a.html", "http://www.example.com/docs/b.html",
       nullptr, 0},
      {kSite, "http://www.example.com/docs/a.html", "http://www.example.com:8080/docs/b.html",
       nullptr, 1},
      {kSite, "http://www.example.com:8080/docs/a.html", "http://www.example.com:8080/b.html",
       nullptr, 0},
      {kSite, "http://www.example.com:8080/a.html", "http://www.example.com:9090/b.html",
       nullptr, 0},  // off the site both: the hosts alone are compared
      {"http://localhost:8080/", "http://localhost:8080/a.html", "http://localhost:8080/x/b.html",
       nullptr, 0},
      {"http://localhost:8080/", "http://localhost:8080/a.html", "http://localhost/b.html",
       nullptr, 1},
      {"http://localhost:8080/", "http://localhost/a.html", "http://localhost:80/b.html", nullptr,
       0},
  };
  for (const Case& c : cases) {
    // Each case needs a map of its own, since the site's URL differs and the same addresses come
    // up again.
    TestMap map(c.site);
    PAGE* source = map.Page(c.source);
    PAGE* target = map.Page(c.target, source);
    // The redirect has to be on the URL before the link is made, because Create settles
    // bBetweenSites.
    if (c.targetRedirect) target->ObjectURL->AddRedirect(c.targetRedirect);
    LINK* link = LINK::Create(*map.site, *source, *target,
                              NewLink(kKindLinkDeeper, "", "").TargetKind(kKindPage));
    EXPECT_EQ(link->bBetweenSites, c.betweenSites) << c.source << " -> " << c.target;
  }
}

// The high byte of the code goes with the class of object and the low byte refines it by content,
// as with 0x301 for an HTML page and 0x300 for a text page.
TEST(MapObjects, EveryFullConstructorGivesTheObjectItsDisplayType) {
  TestMap map;
  SITE& site = *map.site;
  PAGE* home = map.Page("index.html");
  EXPECT_EQ(TypeCode(*home), 0x301);  // "Page": content kind 0x2
  EXPECT_EQ(TypeCode(*map.Page("notes.txt", home)), 0x300);  // "Page/Text"
  EXPECT_EQ(TypeCode(*map.Image("logo.gif", home)), 0x400);
  EXPECT_EQ(TypeCode(*GATEWAY::Create(site, NewObject(kKindGateway, home, 2).Named("").Noted(""),
                                      map.Url("/cgi-bin/x.pl"))),
            0x500);
  EXPECT_EQ(TypeCode(*map.Media("clip.mpg", home)), 0x607);  // "Media/Video"
  EXPECT_EQ(TypeCode(*map.Media("paper.pdf", home)), 0x603);
  // A text file met as media leaves the 0x600 range and is shown as plain text.
  EXPECT_EQ(TypeCode(*map.Media("readme.c", home)), 0x900);  // "Text"
  // An unknown extension gives the general media type, not an object without a type.
  EXPECT_EQ(TypeCode(*map.Media("data.xyz", home)), 0x600);
  EXPECT_EQ(TypeCode(*map.Link(home, home, kKindLinkWithinPage)), 0x101);
  EXPECT_EQ(TypeCode(*map.server), 0x700);
  // Init gives the site its type, and it must come last: it empties the map, so home and the
  // objects made above are gone afterwards.
  site.Init(MapStart().Named("").Noted("").SiteRoot(""));
  EXPECT_EQ(TypeCode(site), 0x800);
}

// SetKind looks the display type up again, so ObjectType and ObjectTypeRef change together
// although the URL's content is still HTML.
TEST(MapObjects, APageThatHoldsAFormIsTypedAgain) {
  TestMap map;
  PAGE* page = map.Page("order.html");
  ASSERT_EQ(TypeCode(*page), 0x301);
  page->SetKind(kKindFormPage);
  EXPECT_EQ(page->ObjectType, kKindFormPage);
  EXPECT_EQ(TypeCode(*page), 0x303);  // "Page/Form"
}

// The two pages share the path /docs/ but not the host, so one of them is within the site and the
// other is not.
TEST(MapObjects, TheSitesRedirectDecidesWhatLiesWithinIt) {
  TestMap map("http://www.example.com/docs/");
  map.site->ObjectURL->AddRedirect("http://www2.example.com/docs/");
  PAGE* source = map.Page("http://www2.example.com/docs/a.html");
  PAGE* target = map.Page("http://www.example.com/docs/b.html", source);
  LINK* link = LINK::Create(*map.site, *source, *target,
                            NewLink(kKindLinkDeeper, "", "").TargetKind(kKindPage));
  EXPECT_EQ(link->bBetweenSites, 1);
}

// A server has a pool, a URL table and path lists apart from any site's, so it can be built before
// a site exists and shares no texts with it.
TEST(MapObjects, TheServerRecordKeepsItsTextsInItsOwnPool) {
  const uint8_t address[4] = {192, 0, 2, 7};
  SERVER server(SERVER::Start()
                    .Host("www.example.com")
                    .Noted("notes")
                    .Address(address)
                    .Root("/docs")
                    .HomeFile("index.html"));
  EXPECT_EQ(server.ObjectType, kKindServer);
  EXPECT_EQ(server.Name, server.Pool.Find("www.example.com"));
  // Domain and name are one pooled text, not two copies.
  EXPECT_EQ(server.ServerDomain, server.Name);
  EXPECT_EQ(server.PublicNotes, server.Pool.Find("notes"));
  EXPECT_EQ(server.ServerRoot, server.Pool.Find("/docs"));
  EXPECT_EQ(server.HomeFile, server.Pool.Find("index.html"));
  EXPECT_EQ(server.ServerIPAddress[0], 192);
  EXPECT_EQ(server.ServerIPAddress[3], 7);
  EXPECT_EQ(server.bInstance, 0);
  ASSERT_NE(server.ObjectURL, nullptr);
  // Made from the host alone: the root /docs is a place on the server's disk and does not show in
  // the URL.
  EXPECT_STREQ(server.ObjectURL->CanonicalText(), "http://www.example.com/");
  // The server's URL is registered in no table, not even the server's own.
  EXPECT_EQ(server.ObjectURL->Owner(), nullptr);
  EXPECT_EQ(server.UrlTable->Pool(), &server.Pool);
  EXPECT_EQ(server.PathLists[0]->entries.count, 0u);
  EXPECT_EQ(server.PathLists[1]->pool, &server.Pool);

  // A server made without a description still has its table and path lists, but neither host nor
  // URL.
  SERVER empty;
  EXPECT_EQ(empty.ServerDomain, nullptr);
  EXPECT_EQ(empty.ServerIPAddress[0], 0);
  EXPECT_EQ(empty.ObjectURL, nullptr);
  EXPECT_NE(empty.UrlTable, nullptr);
  EXPECT_NE(empty.PathLists[1], nullptr);
}

}  // namespace
