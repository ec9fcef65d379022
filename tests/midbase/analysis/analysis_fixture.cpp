/*
 * Builds small maps for tests to analyse and fetch, and looks objects and links up in them. Both
 * makers keep one order: site, then server, then the site's pointer to it, then the site's URL,
 * which is parsed against the server's, and last the home page, created in the prepared site. The
 * finders only read what the map holds and give an empty result when nothing matches.
 */
#include "analysis_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "test_files.h"

namespace {

const uint8_t kPlaceholderAddress[4] = {127, 0, 0, 1};

// Needs map.server in place, since its ObjectURL is the base for parsing. Parse hands back the URL
// itself on success.
void SetSiteUrl(TestMapOwner& map, const std::string& text) {
  auto url = std::make_unique<CObjectUrl>();
  EXPECT_EQ(url->Parse(text.c_str(), map.server->ObjectURL.get(), nullptr), url.get()) << text;
  map.site->SetObjectUrl(std::move(url));
}

// Objects without a URL or canonical text are passed over, and the first match wins.
template <class T>
DocumentObject* FindIn(const lst_List<T>& list, const std::string& canonical) {
  for (T* object : list) {
    const char* text = object->ObjectURL ? object->ObjectURL->CanonicalText() : nullptr;
    if (text && canonical == text) return object;
  }
  return nullptr;
}

}  // namespace

TestMapOwner MakeWebMap(const std::string& host, const char* homeFile, uint8_t keepCopies,
                        const char* rootPath) {
  TestMapOwner map;
  const std::string address = "http://" + host + "/";
  map.site = std::make_unique<SITE>();
  map.site->Init(
      MapStart().KeepCopies(keepCopies).Named(homeFile).Noted(address.c_str()).RootPath(rootPath));
  map.server = std::make_unique<SERVER>(SERVER::Start()
                                            .Host(host.c_str())
                                            .Noted("")
                                            .Address(kPlaceholderAddress)
                                            .Root("")
                                            .HomeFile(homeFile));
  // A plain pointer: TestMapOwner owns the server and declares it before the site, so on
  // destruction the site goes first.
  map.site->Server = map.server.get();
  SetSiteUrl(map, address);
  map.home = PAGE::Create(*map.site, NewObject(kKindPage, nullptr, 1).Noted("Home Page"), nullptr,
                          (address + homeFile).c_str());
  map.site->HomePage = map.home;
  return map;
}

TestMapOwner MakeLocalTreeMap(const std::string& domain, const std::string& folder,
                              const char* homeFile) {
  TestMapOwner map;
  map.site = std::make_unique<SITE>();
  map.site->Init(MapStart().Local().Named(homeFile).Noted(folder.c_str()));
  map.server = std::make_unique<SERVER>(SERVER::Start()
                                            .Host(domain.c_str())
                                            .Noted("")
                                            .Local()
                                            .Address(kPlaceholderAddress)
                                            .Root(folder.c_str())
                                            .HomeFile(homeFile));
  map.site->Server = map.server.get();
  // No slash after the domain here, and the home page below is given by its bare file name, not by
  // a full address as in MakeWebMap.
  SetSiteUrl(map, "http://" + domain);
  map.home = PAGE::Create(*map.site, NewObject(kKindPage, nullptr, 1).Noted("Home Page").Local(),
                          nullptr, homeFile);
  map.site->HomePage = map.home;
  return map;
}

DocumentObject* FindObject(const SITE& site, const std::string& canonical) {
  if (DocumentObject* found = FindIn(site.Pages, canonical)) return found;
  if (DocumentObject* found = FindIn(site.Images, canonical)) return found;
  if (DocumentObject* found = FindIn(site.Gateways, canonical)) return found;
  if (DocumentObject* found = FindIn(site.Media, canonical)) return found;
  return FindIn(site.Internet, canonical);
}

// The lists are tried in index order, so a target linked from two lists is reported in the lower
// one.
FoundLink FindLink(PAGE& page, const DocumentObject* target) {
  for (int list = 0; list < kPageLinkLists; ++list) {
    if (LINK* link = PAGE::FindLinkTo(page.Links[list], target)) return {link, list};
  }
  return {};
}

// Counts in the site's own link list, so two links to the same target give 2.
int LinksBetween(const SITE& site, const PAGE& page, const DocumentObject* target) {
  int count = 0;
  for (LINK* link : site.Links) {
    if (link->ParentPage == &page && link->Referenced == target) ++count;
  }
  return count;
}
