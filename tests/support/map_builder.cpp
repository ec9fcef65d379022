/*
 * Builds a site map in memory for tests. The constructor makes the server record, the site and the
 * site's own URL, which must be in place first because Url() resolves every later address against
 * it. Page, Image, Gateway, Media and Internet each hand a URL from Url() and a NewObject from
 * Made() to their class's Create, and Link joins two finished objects. FillEveryField walks the
 * site's lists, so it reaches just the objects entered there before the call. MakeEveryKindMap
 * runs the making and linking steps for one sample map.
 */
#include "map_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "types/object_types.h"

// The site holds a plain pointer to the server record, while the builder owns both. The class
// declares `server` before `site`, so the site is destroyed first and its pointer stays valid as
// long as it lives.
MapBuilder::MapBuilder(const char* siteUrl) {
  SERVER::Start start;
  start.domain = start.hostName = "www.example.com";
  start.note = "server note";
  const uint8_t address[4] = {192, 0, 2, 7};
  std::copy(std::begin(address), std::end(address), std::begin(start.address));
  start.serverRoot = "/docs";
  start.homeFile = "index.html";
  server = std::make_unique<SERVER>(start);
  site = std::make_unique<SITE>();
  MapStart map;
  map.name = "Example";
  map.publicNotes = "site notes";
  map.siteRoot = siteUrl;
  map.rootPath = "/tmp/mirror";
  site->Init(map);
  site->Server = server.get();
  auto url = std::make_unique<CObjectUrl>();
  // The check expects Parse to hand back the record itself. Anything else is reported as a test
  // failure with the address, and the builder carries on.
  EXPECT_EQ(url->Parse(siteUrl, nullptr, nullptr), url.get()) << siteUrl;
  site->SetObjectUrl(std::move(url));
}

std::unique_ptr<CObjectUrl> MapBuilder::Url(const char* address) {
  auto url = std::make_unique<CObjectUrl>(site->UrlTable.get());
  EXPECT_EQ(url->Parse(address, site->ObjectURL.get(), nullptr), url.get()) << address;
  return url;
}

namespace {

// What the map's objects are made with: empty name and note.
NewObject Made(uint32_t kind, PAGE* parent) {
  // Without a parent an object is at level 1, otherwise one below its parent: the home page is 1,
  // a page under it 2, a page under that 3.
  NewObject object(kind, parent, parent ? parent->Level + 1 : 1);
  object.name = object.note = "";
  return object;
}

}  // namespace

PAGE* MapBuilder::Page(const char* address, PAGE* parent) {
  return PAGE::Create(*site, Made(kKindPage, parent), Url(address), address);
}

// `parent` must not be null here, though Page() accepts that, because Link() dereferences its
// source.
PAGE* MapBuilder::Child(const char* address, PAGE* parent) {
  PAGE* page = Page(address, parent);
  Link(parent, page, kKindLinkFirstDiscovery);
  return page;
}

IMAGE* MapBuilder::Image(const char* address, PAGE* parent) {
  ImageFacts image;
  image.alt = "";
  image.inLine = 1;
  return IMAGE::Create(*site, Made(kKindImage, parent), Url(address), image);
}

GATEWAY* MapBuilder::Gateway(const char* address, PAGE* parent) {
  return GATEWAY::Create(*site, Made(kKindGateway, parent), Url(address));
}

MEDIA* MapBuilder::Media(const char* address, PAGE* parent) {
  return MEDIA::Create(*site, Made(kKindMedia, parent), Url(address));
}

INTERNET* MapBuilder::Internet(const char* address, PAGE* parent) {
  return INTERNET::Create(*site, Made(kKindInternet, parent), Url(address));
}

LINK* MapBuilder::Link(PAGE* source, DocumentObject* target, uint32_t kind, const char* text,
                       const char* address) {
  // The address goes into the link as given, not resolved through Url().
  LINK* link = LINK::Create(*site, *source, *target, NewLink(kind, text, address));
  lst_Append(source->LinksOfKind(kind), link);
  return link;
}

namespace {

// Every document field of an object, texts made from `tag` and `n`.
void FillDocument(StringPool& pool, DocumentObject& object, const std::string& tag, int n) {
  // The number makes the values traceable: tag "page" with n = 2 gives the name "name page2",
  // status 202, size 1002 and 12 references.
  const std::string id = tag + std::to_string(n);
  object.HyperLink = pool.Intern(("hyper " + id).c_str());
  object.bVisible = uint8_t(n % 2);
  object.bIsOpen = uint8_t((n + 1) % 2);
  object.Name = pool.Intern(("name " + id).c_str());
  object.PublicNotes = pool.Intern(("public " + id).c_str());
  object.PrivateNotes = pool.Intern(("private " + id).c_str());
  object.Owner = pool.Intern(("owner " + id).c_str());
  object.bLocal = 1;
  object.bShowTo = 1;
  object.bDynamic = uint8_t(n % 2);
  object.bInstance = 1;
  // The flags follow different divisors so that objects get different mixes: n = 3 is a frame and
  // not excluded, n = 4 is excluded and no frame, n = 12 is both.
  object.bFrame = uint8_t(n % 3 == 0);
  object.bExcluded = uint8_t(n % 4 == 0);
  object.References = 10 + n;
  object.LocalPath = pool.Intern(("/local/" + id).c_str());
  object.SourcePath = pool.Intern(("/source/" + id).c_str());
  if (object.ObjectURL) {
    object.ObjectURL->status = 200 + uint32_t(n);
    object.ObjectURL->date = 800000000 + n;
    object.ObjectURL->size = 1000 + uint32_t(n);
  }
}

}  // namespace

// One counter runs through the site, the server and all the lists, so no two objects share a
// number, and an added object shifts the values of those after it. A second call overwrites the
// plain fields but appends to Texts and Headings again.
void MapBuilder::FillEveryField(const char* tagText) {
  const std::string tag = tagText;
  StringPool& pool = site->Pool;
  int n = 0;
  FillDocument(pool, *site, tag + "site", n++);
  // The site is number 0, which FillDocument has just made invisible (0 % 2).
  site->bVisible = 1;
  site->bCarried = 1;
  site->bAllowExpansion = 0;
  site->bLinksAsIcons = 1;
  site->bObeyRobots = 0;
  site->CreationTime = 900000000;
  site->CompareTime = 900000100;
  site->ThirdTime = 900000200;
  FillDocument(server->Pool, *server, tag + "server", n++);
  server->ServerRoot = server->Pool.Intern("/docs");
  server->HomeFile = server->Pool.Intern("index.html");
  server->MimeVersion = server->Pool.Intern("1.0");
  server->ServerSoftware = server->Pool.Intern("nginx/1.22");
  lst_Append(&server->Texts, server->Pool.Intern((tag + "server text").c_str()));
  lst_Append(&server->Texts, server->Pool.Intern("second server text"));
  for (PAGE* page : site->Pages) {
    FillDocument(pool, *page, tag + "page", n++);
    page->bVisible = 1;
    // The counter has already moved on here: with an empty tag the first page is named "name
    // page2" but titled "title 3".
    page->Title = pool.Intern(("title " + tag + std::to_string(n)).c_str());
    page->HTMLVersion = pool.Intern("HTML 3.2");
    page->Base = pool.Intern("http://www.example.com/docs/");
    page->PageSize = 2000 + uint32_t(n);
    page->TotalSize = 5000 + uint32_t(n);
    page->bIncludeFrom = 0;
    page->BrokenLinks = n;
    lst_Append(&page->Headings, pool.Intern(("heading " + tag + std::to_string(n)).c_str()));
    lst_Append(&page->Headings, pool.Intern("second heading"));
  }
  for (IMAGE* image : site->Images) {
    FillDocument(pool, *image, tag + "image", n++);
    image->AltString = pool.Intern(("alt " + tag + std::to_string(n)).c_str());
    image->bIsMap = 1;
    image->Size = 300 + n;
  }
  for (GATEWAY* gateway : site->Gateways) {
    FillDocument(pool, *gateway, tag + "gateway", n++);
    gateway->Language = 2;
    gateway->bPost = 0;
    gateway->ReturnType = 3;
  }
  for (MEDIA* media : site->Media) FillDocument(pool, *media, tag + "media", n++);
  for (INTERNET* service : site->Internet) FillDocument(pool, *service, tag + "service", n++);
  for (LINK* link : site->Links) {
    ++n;
    link->HyperLink = pool.Intern(("anchor " + tag + std::to_string(n)).c_str());
    link->RealURL = pool.Intern(("real/" + tag + std::to_string(n) + ".html").c_str());
    link->NumRefs = 1 + n % 3;
    link->bVirtual = uint8_t(n % 2);
    link->bIsOpen = 1;
  }
}

std::unique_ptr<MapBuilder> MakeEveryKindMap() {
  auto map = std::make_unique<MapBuilder>();
  MapBuilder& m = *map;
  PAGE* home = m.Page("index.html");
  m.site->HomePage = home;
  PAGE* a = m.Child("a/index.html", home);
  PAGE* form = m.Child("a/form.html", a);
  // Child() makes a plain page, so the kind is changed afterwards, the number first and then the
  // type reference that is assigned from the object.
  form->ObjectType = kKindFormPage;
  AssignObjectType(form->ObjectTypeRef, *form);
  PAGE* b = m.Child("b.html", home);
  IMAGE* logo = m.Image("logo.gif", home);
  m.Link(home, logo, kKindLinkFirstDiscovery, "logo");
  IMAGE* mapped = m.Image("a/map.gif", a);
  m.Link(a, mapped, kKindLinkFirstDiscovery, "map");
  GATEWAY* gateway = m.Gateway("cgi-bin/search.pl?q=1", a);
  m.Link(a, gateway, kKindLinkFirstDiscovery, "search");
  mapped->ImageMap = gateway;
  MEDIA* movie = m.Media("movie.mpg", home);
  m.Link(home, movie, kKindLinkFirstDiscovery, "movie");
  const char* services[] = {"mailto:webmaster@example.com", "ftp://ftp.example.com/pub/x.zip",
                            "gopher://gopher.example.com/", "news:comp.lang.c",
                            "wais://wais.example.com/db", "telnet://bbs.example.com/"};
  for (const char* address : services) m.Link(home, m.Internet(address, home), kKindLinkFirstDiscovery);
  // Made with Page() rather than Child(), so that the link to the other site is the only one
  // leading to it, with no first-discovery link beside it.
  PAGE* other = m.Page("http://other.example.org/x.html", home);
  m.Link(home, other, kKindLinkOtherSite, "elsewhere", "http://other.example.org/x.html");
  // These links join objects that exist already, so they have to come after all the pages they
  // name.
  m.Link(home, home, kKindLinkWithinPage, "top", "#top");
  m.Link(form, home, kKindLinkUpward, "home", "../../index.html");
  m.Link(b, a, kKindLinkSameLevel, "sideways", "a/index.html");
  m.Link(home, form, kKindLinkDeeper, "deep", "a/form.html");
  return map;
}
