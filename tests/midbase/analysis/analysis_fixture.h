#pragma once
// Maps to analyse and fetch in tests, made the way new maps are made: a map
// of a web site (a site on the test server) and a map of a local file tree,
// with helpers that find objects and links by address.
#include <memory>
#include <string>

#include "model/site.h"
#include "test_files.h"

struct TestMapOwner {
  std::unique_ptr<SERVER> server;
  std::unique_ptr<SITE> site;
  PAGE* home = nullptr;
};

// A map of the site at "http://<host>/" whose home page is `homeFile`.
TestMapOwner MakeWebMap(const std::string& host, const char* homeFile, uint8_t keepCopies = 0,
                        const char* rootPath = nullptr);

// A map of the local tree in `folder` for `domain`, whose home page is the
// file `homeFile` there.
TestMapOwner MakeLocalTreeMap(const std::string& domain, const std::string& folder,
                              const char* homeFile);

// The object of the map whose URL has the canonical text `canonical`.
DocumentObject* FindObject(const SITE& site, const std::string& canonical);

// Where `page` holds a link to `target`: the link and its list, or none.
struct FoundLink {
  LINK* link = nullptr;
  int list = -1;  // a PageLinkList
};
FoundLink FindLink(PAGE& page, const DocumentObject* target);

// Every link of the map from `page` to `target`, in any list or none.
int LinksBetween(const SITE& site, const PAGE& page, const DocumentObject* target);
