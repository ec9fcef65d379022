#pragma once
// A map built by hand for tests: a SITE of a site URL with its server
// record, and objects made the way page analysis makes them (each object
// hangs under its page through a first-discovery link in that page's list).
#include <cstdint>
#include <memory>

#include "model/site.h"

class SampleMap {
 public:
  explicit SampleMap(const char* siteUrl = "http://www.example.com/");

  SITE& site() { return *site_; }
  SERVER& server() { return *server_; }

  // A URL record for `address` (resolved against the site's URL) in the
  // map's URL table.
  std::unique_ptr<CObjectUrl> Url(const char* address);

  // A page; without a parent it is at level 1 (the first one made becomes
  // the home page).
  PAGE* Page(const char* address, PAGE* parent = nullptr);
  IMAGE* Image(const char* address, PAGE* parent);
  GATEWAY* Gateway(const char* address, PAGE* parent);
  MEDIA* Media(const char* address, PAGE* parent);
  INTERNET* Internet(const char* address, PAGE* parent);
  // A link of `kind` from `source` to `target`, entered in the source's list
  // of that kind.
  LINK* Link(PAGE* source, DocumentObject* target, uint32_t kind);

 private:
  // Hangs `object` under `parent` through a first-discovery link.
  template <class T>
  T* Hang(T* object, PAGE* parent);

  std::unique_ptr<SERVER> server_;
  std::unique_ptr<SITE> site_;
};
