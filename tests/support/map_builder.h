#pragma once
// Maps to test filters, labels and documents on: a SITE for a site URL with
// its server record, helpers that make objects the way page analysis does,
// and a map that holds every object kind with every field given a value.
#include <memory>

#include "model/site.h"

class MapBuilder {
 public:
  explicit MapBuilder(const char* siteUrl = "http://www.example.com/docs/index.html");

  // A URL record for `address` in the map's table, resolved against the
  // site's URL.
  std::unique_ptr<CObjectUrl> Url(const char* address);

  PAGE* Page(const char* address, PAGE* parent = nullptr);
  // A page under `parent` reached through a first-discovery link.
  PAGE* Child(const char* address, PAGE* parent);
  IMAGE* Image(const char* address, PAGE* parent);
  GATEWAY* Gateway(const char* address, PAGE* parent);
  MEDIA* Media(const char* address, PAGE* parent);
  INTERNET* Internet(const char* address, PAGE* parent);
  // A link from `source` to `target`, entered in the source's list of its
  // kind.
  LINK* Link(PAGE* source, DocumentObject* target, uint32_t kind, const char* text = "",
             const char* address = "");

  // Gives every object of the map a value in every field that documents
  // carry, private ones included; `tag` keeps the texts of two maps apart.
  void FillEveryField(const char* tag = "");

  std::unique_ptr<SERVER> server;
  std::unique_ptr<SITE> site;
};

// A map of every object kind (pages, a form page, images, an image map,
// gateways, media, each internet service, links of every kind), each field
// given a value.
std::unique_ptr<MapBuilder> MakeEveryKindMap();
