/*
 * Builds a small site map by hand, without fetching anything. The constructor sets up the SITE and
 * its URL, against which Url resolves each later address. The object makers pass such a record to
 * the matching Create function, and Hang then links the result to its parent through Link. A URL
 * that does not parse records a test failure but does not stop the test.
 */
#include "sample_map.h"

#include <gtest/gtest.h>

SampleMap::SampleMap(const char* siteUrl) {
  const uint8_t address[4] = {127, 0, 0, 1};
  server_ = std::make_unique<SERVER>(kKindServer, "www.example.com", "", 0, "www.example.com",
                                     address, "/", "index.html");
  site_ = std::make_unique<SITE>();
  // The SITE gets a plain pointer while server_ keeps ownership; server_ is declared before site_,
  // so it is destroyed after it.
  site_->Server = server_.get();
  auto url = std::make_unique<CObjectUrl>();
  EXPECT_EQ(url->Parse(siteUrl, nullptr, nullptr), url.get()) << siteUrl;
  site_->SetObjectUrl(std::move(url));
}

std::unique_ptr<CObjectUrl> SampleMap::Url(const char* address) {
  auto url = std::make_unique<CObjectUrl>(site_->UrlTable.get());
  EXPECT_EQ(url->Parse(address, site_->ObjectURL.get(), nullptr), url.get()) << address;
  return url;
}

template <class T>
T* SampleMap::Hang(T* object, PAGE* parent) {
  if (parent) Link(parent, object, kKindLinkFirstDiscovery);
  return object;
}

PAGE* SampleMap::Page(const char* address, PAGE* parent) {
  // Levels count from 1: a page without a parent gets 1, its child 2, and a child of that 3.
  PAGE* page = PAGE::Create(*site_, parent, Url(address), address, parent ? parent->Level + 1 : 1,
                            kKindPage, "", "", 0, 0);
  if (!site_->HomePage) site_->HomePage = page;
  return Hang(page, parent);
}

// Unlike Page, this reads parent->Level at once, so parent must not be null; the same holds for
// the three makers below.
IMAGE* SampleMap::Image(const char* address, PAGE* parent) {
  return Hang(IMAGE::Create(*site_, parent, Url(address), parent->Level + 1, "", 0, 1,
                            kKindImage, "", "", 0, 0),
              parent);
}

GATEWAY* SampleMap::Gateway(const char* address, PAGE* parent) {
  return Hang(GATEWAY::Create(*site_, parent, Url(address), parent->Level + 1, kKindGateway, "",
                              "", 0, 0),
              parent);
}

MEDIA* SampleMap::Media(const char* address, PAGE* parent) {
  return Hang(
      MEDIA::Create(*site_, parent, Url(address), parent->Level + 1, kKindMedia, "", "", 0, 0),
      parent);
}

INTERNET* SampleMap::Internet(const char* address, PAGE* parent) {
  return Hang(INTERNET::Create(*site_, parent, Url(address), parent->Level + 1, kKindInternet,
                               "", "", 0, 0),
              parent);
}

LINK* SampleMap::Link(PAGE* source, DocumentObject* target, uint32_t kind) {
  LINK* link = LINK::Create(*site_, *source, *target, target->ObjectType, kind, "", "", 0);
  lst_Append(source->LinksOfKind(kind), link);
  return link;
}
