/*
 * Flattens a SITE into an ExpectedMap and compares two such maps through gtest. DescribeMap
 * records the objects of each class under their URL text, then adds the pages' first-discovery
 * children and the site's links. ExpectSameMap looks objects up by URL, so their order in the site
 * does not matter, but it compares children and links by position.
 */
#include "map_description.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Entries are keyed by URL text, so two objects with the same text share one entry and the later
// one overwrites these fields. An object without a parent gets "" as its parent.
template <class T>
void Describe(const lst_List<T>& list, ObjectClass cls, ExpectedMap& map) {
  for (T* object : list) {
    ExpectedObject& described = map.objects[UrlTextOf(object)];
    described.cls = cls;
    described.kind = object->ObjectType;
    described.level = object->Level;
    described.parent = UrlTextOf(object->ParentPage);
    described.instance = object->bInstance != 0;
    described.excluded = object->bExcluded != 0;
    // Only a page can count as analysed, and only when it is not dynamic.
    described.analysed = cls == ObjectClass::kPage && object->bDynamic == 0;
    described.frame = object->bFrame != 0;
    described.status = object->ObjectURL ? object->ObjectURL->status : 0;
  }
}

const char* ClassName(ObjectClass cls) {
  static const std::map<ObjectClass, const char*> names = {
      {ObjectClass::kPage, "page"},         {ObjectClass::kImage, "image"},
      {ObjectClass::kGateway, "gateway"},   {ObjectClass::kMedia, "media"},
      {ObjectClass::kInternet, "internet"},
  };
  return names.at(cls);
}

}  // namespace

std::string UrlTextOf(const DocumentObject* object) {
  // A null object, an object without a URL and a URL without text all come out as "".
  const char* text = object && object->ObjectURL ? object->ObjectURL->CanonicalText() : nullptr;
  return text ? text : "";
}

ExpectedMap DescribeMap(const SITE& site) {
  ExpectedMap map;
  Describe(site.Pages, ObjectClass::kPage, map);
  Describe(site.Images, ObjectClass::kImage, map);
  Describe(site.Gateways, ObjectClass::kGateway, map);
  Describe(site.Media, ObjectClass::kMedia, map);
  Describe(site.Internet, ObjectClass::kInternet, map);
  for (PAGE* page : site.Pages) {
    // Describe() has already made this page's entry, so the lookup adds to it. The children stay
    // in the order of the link list.
    auto& children = map.objects[UrlTextOf(page)].firstDiscovery;
    for (lst_Node<LINK>* node : page->Links[kLinksFirstDiscovery]) {
      children.push_back(UrlTextOf(node->data->Referenced));
    }
  }
  for (LINK* link : site.Links) {
    map.links.push_back({UrlTextOf(link->ParentPage), UrlTextOf(link->Referenced), link->ObjectType,
                         link->NumRefs, link->Level, link->bBetweenSites != 0});
  }
  return map;
}

void ExpectSameMap(const ExpectedMap& expected, const ExpectedMap& actual) {
  for (const auto& [url, want] : expected.objects) {
    const auto got = actual.objects.find(url);
    // Without an entry there is nothing to compare field by field, so one failure stands for the
    // whole object.
    if (got == actual.objects.end()) {
      ADD_FAILURE() << "missing from the map: " << ClassName(want.cls) << " " << url;
      continue;
    }
    const ExpectedObject& have = got->second;
    // Compared as names so that a failure prints "page" and not a number; the std::string makes it
    // a comparison of text, not of pointers.
    EXPECT_EQ(ClassName(have.cls), std::string(ClassName(want.cls))) << url;
    EXPECT_EQ(have.kind, want.kind) << url;
    EXPECT_EQ(have.level, want.level) << url;
    EXPECT_EQ(have.parent, want.parent) << url;
    EXPECT_EQ(have.instance, want.instance) << url;
    EXPECT_EQ(have.excluded, want.excluded) << url;
    EXPECT_EQ(have.analysed, want.analysed) << url;
    EXPECT_EQ(have.frame, want.frame) << url;
    EXPECT_EQ(have.status, want.status) << url;
    EXPECT_EQ(have.firstDiscovery, want.firstDiscovery) << url;
  }
  // The loop above finds what is missing; this one finds what is there but was not expected.
  for (const auto& [url, have] : actual.objects) {
    if (!expected.objects.count(url)) ADD_FAILURE() << "unexpected in the map: " << url;
  }
  // A different count ends this function at once, which keeps the loop below from indexing past
  // the end of the actual links. The calling test goes on.
  ASSERT_EQ(actual.links.size(), expected.links.size());
  for (size_t i = 0; i < expected.links.size(); ++i) {
    const ExpectedLink& want = expected.links[i];
    const ExpectedLink& have = actual.links[i];
    const std::string where = "link " + std::to_string(i) + " " + want.page + " -> " + want.target;
    EXPECT_EQ(have.page, want.page) << where;
    EXPECT_EQ(have.target, want.target) << where;
    EXPECT_EQ(have.kind, want.kind) << where;
    EXPECT_EQ(have.numRefs, want.numRefs) << where;
    EXPECT_EQ(have.level, want.level) << where;
    EXPECT_EQ(have.betweenSites, want.betweenSites) << where;
  }
}
