// Changing an object's main route: the tree, the link lists and kinds of the
// two routes, and the levels below the moved object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/page_tree.h"
#include "model/site.h"
#include "model_test_util.h"

namespace {

bool Holds(const LinkList& list, const LINK* link) {
  return lst_Find(&list, link) != nullptr;
}

int ListsHolding(const PAGE& page, const LINK* link) {
  int lists = 0;
  for (const LinkList& list : page.Links) lists += Holds(list, link) ? 1 : 0;
  return lists;
}

// home(1) ─ a(2) ─ b(3)
//        └ c(2) ─ d(3) ─ e(4), with the image i(3) under c
// b holds an upward link to c; d and e link back to c.
class MainRoute : public ::testing::Test {
 protected:
  void SetUp() override {
    home = map.Page("index.html");
    a = map.Child("a.html", home);
    b = map.Child("b.html", a);
    c = map.Child("c.html", home);
    d = map.Child("d.html", c);
    e = map.Child("e.html", d);
    i = map.Image("i.gif", c);
    cToI = map.Link(c, i, kKindLinkFirstDiscovery);
    homeToC = c->Routes.head->data;
    bToC = map.Link(b, c, kKindLinkUpward);
    dToC = map.Link(d, c, kKindLinkUpward);
    map.site->bModified = 0;
  }

  TestMap map;
  PAGE *home, *a, *b, *c, *d, *e;
  IMAGE* i;
  LINK *cToI, *homeToC, *bToC, *dToC;
};

TEST_F(MainRoute, TheTargetMovesUnderTheLinksPageWithEverythingBelowIt) {
  EXPECT_EQ(c->SetMainRoute(bToC, false), kRouteSet);
  EXPECT_EQ(c->ParentPage, b);
  EXPECT_EQ(c->Level, 4);
  EXPECT_EQ(d->Level, 5);
  EXPECT_EQ(e->Level, 6);
  EXPECT_EQ(i->Level, 5);
  EXPECT_EQ(cToI->Level, 5);             // links follow their page
  EXPECT_EQ(dToC->Level, 6);
  EXPECT_EQ(dToC->ObjectType, kKindLinkUpward);  // kinds below stay
  EXPECT_EQ(a->Level, 2);                // outside the subtree nothing moves
  EXPECT_EQ(b->Level, 3);
  EXPECT_EQ(map.site->bModified, 1);

  // The new route is a first-discovery link of b, in that list only.
  EXPECT_EQ(bToC->ObjectType, kKindLinkFirstDiscovery);
  EXPECT_EQ(TypeCode(*bToC), 0x102);  // "Link/Hierarchy"
  EXPECT_TRUE(Holds(b->Links[kLinksFirstDiscovery], bToC));
  EXPECT_EQ(ListsHolding(*b, bToC), 1);
  // The old route stays home's, as a deeper link: c is now below home.
  EXPECT_EQ(homeToC->ObjectType, kKindLinkDeeper);
  EXPECT_EQ(TypeCode(*homeToC), 0x104);  // "Link/Below"
  EXPECT_TRUE(Holds(home->Links[kLinksDeeper], homeToC));
  EXPECT_EQ(ListsHolding(*home, homeToC), 1);
  EXPECT_EQ(c->Routes.count, 3u);  // routes are who reaches c: unchanged
}

TEST_F(MainRoute, APageCannotComeUnderItselfOrItsDescendants) {
  LINK* eToC = map.Link(e, c, kKindLinkUpward);
  LINK* cToC = map.Link(c, c, kKindLinkWithinPage);
  for (LINK* link : {dToC, eToC, cToC}) {
    EXPECT_EQ(c->SetMainRoute(link, true), kRouteRefused);
    EXPECT_EQ(c->SetMainRoute(link, false), kRouteRefused);
    EXPECT_EQ(LINK::MakeMainRoute(link), -1);
  }
  EXPECT_EQ(c->ParentPage, home);
  EXPECT_EQ(dToC->ObjectType, kKindLinkUpward);
  EXPECT_EQ(map.site->bModified, 0);
}

TEST_F(MainRoute, TheTestFormAndTheCurrentRouteChangeNothing) {
  EXPECT_EQ(c->SetMainRoute(bToC, true), kRouteSet);
  EXPECT_EQ(c->SetMainRoute(homeToC, false), kRouteSet);
  EXPECT_EQ(c->ParentPage, home);
  EXPECT_EQ(c->Level, 2);
  EXPECT_EQ(bToC->ObjectType, kKindLinkUpward);
  EXPECT_TRUE(Holds(b->Links[kLinksUpward], bToC));
  EXPECT_TRUE(Holds(home->Links[kLinksFirstDiscovery], homeToC));
  EXPECT_EQ(map.site->bModified, 0);
}

TEST_F(MainRoute, OnlyTheTargetOfALinkCanTakeItAsRoute) {
  EXPECT_EQ(a->SetMainRoute(bToC, false), kRouteRefused);
  EXPECT_EQ(bToC->SetMainRoute(bToC, false), kRouteRefused);  // a link is nobody's target
  EXPECT_EQ(c->SetMainRoute(nullptr, false), kRouteRefused);
  EXPECT_EQ(LINK::MakeMainRoute(c), -1);
  EXPECT_EQ(LINK::MakeMainRoute(nullptr), -1);
  EXPECT_EQ(c->ParentPage, home);
}

TEST_F(MainRoute, MakeMainRouteActsOnTheLinksTarget) {
  EXPECT_EQ(LINK::MakeMainRoute(bToC), 0);
  EXPECT_EQ(c->ParentPage, b);
  bToC->ObjectType = 0x4FFF;  // outside the link range
  EXPECT_EQ(LINK::MakeMainRoute(bToC), -1);
}

TEST_F(MainRoute, AnOldParentWithoutAListedRouteKeepsItWhereItIs) {
  // As round an image map: the first-discovery entry is gone, the link stays.
  lst_Node<LINK>* entry = lst_Find(&home->Links[kLinksFirstDiscovery], homeToC);
  ASSERT_NE(entry, nullptr);
  lst_Delete(&home->Links[kLinksFirstDiscovery], entry);
  EXPECT_EQ(c->SetMainRoute(bToC, false), kRouteSet);
  EXPECT_EQ(c->ParentPage, b);
  EXPECT_EQ(ListsHolding(*home, homeToC), 0);
  EXPECT_EQ(homeToC->ObjectType, kKindLinkFirstDiscovery);
  EXPECT_TRUE(Holds(b->Links[kLinksFirstDiscovery], bToC));
}

TEST_F(MainRoute, ATargetWithoutParentTakesItsFirstRoute) {
  c->ParentPage = nullptr;  // as a damaged document may leave it
  EXPECT_EQ(c->SetMainRoute(bToC, false), kRouteSet);
  EXPECT_EQ(c->ParentPage, b);
  EXPECT_EQ(d->Level, 5);
  EXPECT_TRUE(Holds(home->Links[kLinksFirstDiscovery], homeToC));
}

TEST_F(MainRoute, ParentCyclesAboveTheNewPageDoNotHangTheChange) {
  a->ParentPage = b;  // a and b are each other's parents
  EXPECT_EQ(c->SetMainRoute(bToC, false), kRouteSet);
  EXPECT_EQ(c->ParentPage, b);
  EXPECT_EQ(d->Level, 5);
}

TEST(MainRouteKinds, TheOldRouteTakesTheKindOfTheTargetsNewPlace) {
  // home(1) ─ a(2) ─ o(3) ─ t(4); q(3) under a; p(2) under home.
  struct Case {
    const char* newParent;
    const char* target;
    uint32_t oldRouteKind;
    PageLinkList list;
    uint16_t oldRouteType;  // its display type, typed again by the new kind
  } cases[] = {
      {"index.html", "t.html", kKindLinkUpward, kLinksUpward, 0x103},    // t at 2, o at 3
      {"a.html", "t.html", kKindLinkSameLevel, kLinksSameLevel, 0x105},  // t at 3
      {"q.html", "t.html", kKindLinkDeeper, kLinksDeeper, 0x104},        // t at 4
      {"q.html", "http://other.example/t.html", kKindLinkOtherSite, kLinksOtherSite, 0x106},
  };
  for (const Case& c : cases) {
    TestMap map;
    PAGE* home = map.Page("index.html");
    PAGE* a = map.Child("a.html", home);
    PAGE* o = map.Child("o.html", a);
    PAGE* q = map.Child("q.html", a);
    PAGE* t = map.Child(c.target, o);
    LINK* oldRoute = t->Routes.head->data;
    PAGE* parent = map.site->FindPage(map.Address(c.newParent).get());
    ASSERT_NE(parent, nullptr);
    (void)q;
    LINK* route = map.Link(parent, t, kKindLinkDeeper);
    EXPECT_EQ(LINK::MakeMainRoute(route), 0) << c.newParent;
    EXPECT_EQ(oldRoute->ObjectType, c.oldRouteKind) << c.newParent << " " << c.target;
    EXPECT_EQ(TypeCode(*oldRoute), c.oldRouteType) << c.newParent << " " << c.target;
    EXPECT_EQ(TypeCode(*route), 0x102);
    EXPECT_TRUE(Holds(o->Links[c.list], oldRoute)) << c.newParent << " " << c.target;
    EXPECT_EQ(ListsHolding(*o, oldRoute), 1);
  }
}

// A map of 40 pages in a binary tree, each with an image, and a
// link from every page to a few others: built alike twice, so that the same
// route changes can be made with and without the index of parent pages.
struct TreeMap {
  TreeMap() {
    pages.push_back(map.Page("index.html"));
    for (int i = 1; i < 40; ++i) {
      PAGE* parent = pages[size_t((i - 1) / 2)];
      pages.push_back(map.Child(("p" + std::to_string(i) + ".html").c_str(), parent));
      map.Image(("i" + std::to_string(i) + ".gif").c_str(), pages.back());
    }
    for (size_t i = 0; i < pages.size(); ++i) {
      for (size_t step : {3u, 11u, 17u}) {
        links.push_back(map.Link(pages[i], pages[(i + step) % pages.size()], kKindLinkDeeper));
      }
    }
  }
  // Every level in list order, of every class.
  std::vector<int32_t> Levels() const {
    std::vector<int32_t> levels;
    for (PAGE* page : map.site->Pages) levels.push_back(page->Level);
    for (IMAGE* image : map.site->Images) levels.push_back(image->Level);
    for (LINK* link : map.site->Links) levels.push_back(int32_t(link->Level * 16 + link->ObjectType % 16));
    return levels;
  }

  TestMap map;
  std::vector<PAGE*> pages;
  std::vector<LINK*> links;
};

// Many route changes, some refused, each followed by the levels and link
// kinds of the whole map: the index's walk of the moved subtree gives what
// the walk of the whole map gives, and the index follows the changes.
TEST(MainRouteIndex, TheSubtreeWalkGivesTheLevelsOfTheWholeMapWalk) {
  TreeMap whole, indexed;
  PageChildren children(*indexed.map.site);
  size_t set = 0;
  for (size_t round = 0; round < 3 * whole.links.size(); ++round) {
    const size_t at = (round * 37) % whole.links.size();
    LINK* plain = whole.links[at];
    LINK* viaIndex = indexed.links[at];
    const RouteResult a = plain->Referenced->SetMainRoute(plain, false);
    const RouteResult b = viaIndex->Referenced->SetMainRoute(viaIndex, false, &children);
    ASSERT_EQ(a, b) << round;
    set += a == kRouteSet ? 1 : 0;
    ASSERT_EQ(whole.Levels(), indexed.Levels()) << round;
  }
  EXPECT_GT(set, whole.links.size() / 2);
}

}  // namespace
