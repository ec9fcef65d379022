#pragma once
// A small map to test the model on: a SITE for a site URL, its server record
// and helpers that make objects the way page analysis does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/site.h"

// The code of an object's display type; 0 when it has none.
inline uint16_t TypeCode(const MapObject& object) {
  return object.ObjectTypeRef.entry ? object.ObjectTypeRef.entry->code : 0;
}

class TestMap {
 public:
  explicit TestMap(const char* siteUrl = "http://www.example.com/docs/index.html",
                   const char* serverRoot = "/docs", const char* homeFile = "index.html") {
    const uint8_t address[4] = {127, 0, 0, 1};
    server = std::make_unique<SERVER>(SERVER::Start()
                                          .Host("www.example.com")
                                          .Noted("")
                                          .Address(address)
                                          .Root(serverRoot)
                                          .HomeFile(homeFile));
    site = std::make_unique<SITE>();
    site->Server = server.get();
    auto url = std::make_unique<CObjectUrl>();
    EXPECT_EQ(url->Parse(siteUrl, nullptr, nullptr), url.get()) << siteUrl;
    site->SetObjectUrl(std::move(url));
  }

  // A URL record for `address` in the map's table, resolved against the
  // site's URL.
  std::unique_ptr<CObjectUrl> Url(const char* address) {
    auto url = std::make_unique<CObjectUrl>(site->UrlTable.get());
    EXPECT_EQ(url->Parse(address, site->ObjectURL.get(), nullptr), url.get()) << address;
    return url;
  }

  // The same, but in no table: for looking an address up.
  std::unique_ptr<CObjectUrl> Address(const char* address) {
    auto url = std::make_unique<CObjectUrl>();
    EXPECT_EQ(url->Parse(address, site->ObjectURL.get(), nullptr), url.get()) << address;
    return url;
  }

  PAGE* Page(const char* address, PAGE* parent = nullptr) {
    return PAGE::Create(
        *site, NewObject(kKindPage, parent, parent ? parent->Level + 1 : 1).Named("").Noted(""),
        nullptr, address);
  }

  IMAGE* Image(const char* address, PAGE* parent) {
    return IMAGE::Create(*site,
                         NewObject(kKindImage, parent, parent->Level + 1).Named("").Noted(""),
                         Url(address), ImageFacts().Alt("").InLine());
  }

  MEDIA* Media(const char* address, PAGE* parent) {
    return MEDIA::Create(
        *site, NewObject(kKindMedia, parent, parent->Level + 1).Named("").Noted(""), Url(address));
  }

  // A link from `source` to `target` of `kind`, entered in the source's list
  // of that kind.
  LINK* Link(PAGE* source, DocumentObject* target, uint32_t kind) {
    LINK* link = LINK::Create(*site, *source, *target, NewLink(kind, "", ""));
    lst_Append(source->LinksOfKind(kind), link);
    return link;
  }

  // A child page of `parent` reached through a first-discovery link.
  PAGE* Child(const char* address, PAGE* parent) {
    PAGE* page = Page(address, parent);
    Link(parent, page, kKindLinkFirstDiscovery);
    return page;
  }

  std::unique_ptr<SERVER> server;
  std::unique_ptr<SITE> site;
};
