#pragma once
// Values that pages take from their parent page's value: whether a page is
// numbered, a page's level below a moved page. Each chain of ParentPages is
// walked once and never further than the page count, so a damaged map with a
// parent cycle cannot hang the walk; pages on a cycle, and pages below one,
// take the cycle value.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/map_objects.h"

template <class V, class Rule>
class PageTree {
 public:
  // rule(page, parent's value or null for a page without parent) gives a
  // page's value.
  PageTree(uint32_t pageCount, Rule rule, V onCycle)
      : pageCount_(pageCount), rule_(rule), onCycle_(onCycle) {}

  // Fixes the value of `page`, whatever lies above it.
  void Seed(const PAGE* page, V value) { values_[page] = value; }

  V Of(const PAGE* page) {
    if (auto known = values_.find(page); known != values_.end()) return known->second;
    std::vector<const PAGE*> path;
    std::unordered_set<const PAGE*> onPath;
    const V* parentValue = nullptr;
    bool cycle = false;
    for (const PAGE* p = page; p; p = p->ParentPage) {
      if (auto known = values_.find(p); known != values_.end()) {
        parentValue = &known->second;
        break;
      }
      if (!onPath.insert(p).second || path.size() >= pageCount_) {
        cycle = true;
        break;
      }
      path.push_back(p);
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      V& value = values_[*it];
      value = cycle ? onCycle_ : rule_(*it, parentValue);
      parentValue = &value;  // element addresses of the map stay valid
    }
    return values_[page];
  }

 private:
  uint32_t pageCount_;
  Rule rule_;
  V onCycle_;
  std::unordered_map<const PAGE*, V> values_;
};

// The objects of a map by the page they hang below (their ParentPage), for
// work that changes many main routes (an update that follows another map's
// routes): a moved page's subtree is found without a walk of the whole
// map. It holds what the map's lists held when it was made; a route change
// given the index keeps it up to date.
class PageChildren {
 public:
  explicit PageChildren(const SITE& site);

  // `object` now hangs below `to` instead of `from`.
  void Move(MapObject& object, const PAGE* from, const PAGE* to);
  // The objects below `page`: its pages first, then every other object.
  struct Below {
    std::vector<PAGE*> pages;
    std::vector<MapObject*> others;
  };
  const Below* Of(const PAGE* page) const;

 private:
  void Add(MapObject& object, const PAGE* parent);

  std::unordered_map<const PAGE*, Below> below_;
};
