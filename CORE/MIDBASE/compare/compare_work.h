#pragma once
// The work record of SITE::Compare: held by the target map in its
// CompareWork field while the operation runs, null otherwise.
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "model/map_objects.h"
#include "model/page_tree.h"

// Objects of one class by URL identity (scheme id and canonical text), the
// first in list order winning, so that a look-up gives what a scan of the
// list by CUrl::IsEqual gives.
class UrlIndex {
 public:
  void Add(DocumentObject* object);
  DocumentObject* Find(const CUrl* url) const;

 private:
  struct Key {
    uint16_t scheme;
    std::string_view canonical;
    bool operator==(const Key& other) const {
      return scheme == other.scheme && canonical == other.canonical;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      return std::hash<std::string_view>()(key.canonical) * 31 + key.scheme;
    }
  };
  static Key KeyOf(const CUrl& url);

  std::unordered_map<Key, DocumentObject*, KeyHash> objects_;
};

struct CompareWorkRecord {
  // Heads of the target's object lists still to walk: pages, images, media,
  // gateways, internet services.
  std::deque<MapObject*> queue;
  MapObject* current = nullptr;  // the next object of the list being walked
  SITE* source = nullptr;
  ObjectList* newList = nullptr;  // the caller's lists, each possibly absent
  ObjectList* changedList = nullptr;
  ObjectList* orphanList = nullptr;
  uint8_t update = 0;
  uint8_t updateRoutes = 0;
  int32_t nextNumber = 1;

  // The source's objects by URL, by record class; the target's pages by URL.
  std::unordered_map<ObjectClass, UrlIndex> sourceObjects;
  UrlIndex targetPages;
  // Per target page, the first link to each target in its lists to another
  // site, deeper, upward and at the same level (in this order), made when
  // the page is first asked. A main-route change moves only links to the
  // object being compared, which is never asked for again, so what is kept
  // stays what a scan of the lists would find.
  std::unordered_map<const PAGE*, std::unordered_map<const MapObject*, LINK*>> routesFrom;
  // With update routes: the target's objects by parent page, so that a
  // moved page re-levels its own subtree only.
  std::optional<PageChildren> children;
};
