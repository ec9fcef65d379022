// Tree display lists: a page's visible children, links and routes under the
// display filter, whether a page can be expanded, and route chains.
#include "display/display_entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "filters/label_set.h"
#include "map_builder.h"

namespace {

// home (level 1): children a, b (not analysed), ext (another site) and logo.
// a (level 2): child c; links within itself, up to home, across to b, to
// the other site and deeper to d. c (level 3): child d (level 4).
class DisplayMap : public ::testing::Test {
 protected:
  void SetUp() override {
    home = map.Page("index.html");
    map.site->HomePage = home;
    a = map.Child("a.html", home);
    b = map.Child("b.html", home);
    ext = map.Page("http://other.example.org/ext.html", home);
    toExt = map.Link(home, ext, kKindLinkFirstDiscovery, "Elsewhere");
    logo = map.Image("logo.gif", home);
    map.Link(home, logo, kKindLinkFirstDiscovery);
    c = map.Child("sub/c.html", a);
    d = map.Child("sub/deep/d.html", c);
    within = map.Link(a, a, kKindLinkWithinPage, "Top");
    up = map.Link(a, home, kKindLinkUpward, "Home");
    across = map.Link(a, b, kKindLinkSameLevel, "B");
    out = map.Link(a, ext, kKindLinkOtherSite, "Out");
    deeper = map.Link(a, d, kKindLinkDeeper, "D");
    for (PAGE* page : {home, a, c, d}) page->bDynamic = 0;
  }

  CDisplayFilter& Filter() { return map.site->DisplayFilter; }
  void ShowLinks() { Filter().Options[0] = 0x72; }   // every link as a child
  void ShowRoutes() { Filter().Options[1] = 0xE7; }  // every route, the main route too

  static std::vector<MapObject*> ObjectsOf(const DisplayList* list) {
    std::vector<MapObject*> objects;
    if (list) {
      for (const DisplayEntry* entry : *list) objects.push_back(entry->Object);
    }
    return objects;
  }
  static const DisplayEntry* EntryFor(const DisplayList& list, const MapObject* object) {
    for (const DisplayEntry* entry : list) {
      if (entry->Object == object) return entry;
    }
    return nullptr;
  }
  static const DisplayEntry* RouteEntry(const DisplayList& list, const LINK* route) {
    for (const DisplayEntry* entry : list) {
      if (entry->Object == route && entry->bShowSource) return entry;
    }
    return nullptr;
  }
  // a's routes: its main route from the home page, and its link to itself.
  LINK* MainRouteOfA() { return a->Routes.head->data; }

  MapBuilder map{"http://www.example.com/docs/"};
  PAGE* home = nullptr;
  PAGE* a = nullptr;
  PAGE* b = nullptr;
  PAGE* c = nullptr;
  PAGE* d = nullptr;
  PAGE* ext = nullptr;
  IMAGE* logo = nullptr;
  LINK* toExt = nullptr;
  LINK* within = nullptr;
  LINK* up = nullptr;
  LINK* across = nullptr;
  LINK* out = nullptr;
  LINK* deeper = nullptr;
};

using Objects = std::vector<MapObject*>;

TEST_F(DisplayMap, TheDisplayDefaultsShowOnlyFirstDiscoveryChildren) {
  // Links as children are hidden, and so are routes (the routes of the home
  // page and of a are upward and first-discovery links).
  EXPECT_EQ(ObjectsOf(home->ListChildren(ListingFlags()).get()),
            (Objects{a, b, ext}));  // images are not shown by the defaults
  EXPECT_EQ(ObjectsOf(a->ListChildren(ListingFlags()).get()), (Objects{c}));
  EXPECT_EQ(d->ListChildren(ListingFlags()), nullptr);
}

TEST_F(DisplayMap, LinksAndRoutesFollowInTheirOrder) {
  ShowLinks();
  ShowRoutes();
  const auto list = a->ListChildren(ListingFlags());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(a->Routes.count, 2u);
  EXPECT_EQ(ObjectsOf(list.get()), (Objects{c, out, within, up, across, deeper, MainRouteOfA(),
                                          within}));
  const DisplayEntry& child = *list->head;
  EXPECT_EQ(child.bLinkItem, 0);
  EXPECT_EQ(child.bShowSource, 0);
  EXPECT_EQ(child.EntryObject, c);
  for (const DisplayEntry* entry : *list) {
    if (entry == &child) continue;
    EXPECT_EQ(entry->bLinkItem, 1);
    EXPECT_EQ(entry->EntryObject, entry->Object);
  }
  const DisplayEntry* route = RouteEntry(*list, MainRouteOfA());
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->bLinkItem, 1);
  EXPECT_EQ(route->LabelText, NodeLabelText(MainRouteOfA(), true));
  EXPECT_EQ(EntryFor(*list, within)->bShowSource, 0);
  EXPECT_NE(RouteEntry(*list, within), nullptr);
  EXPECT_EQ(EntryFor(*list, out)->bBetweenSites, 1);
  EXPECT_EQ(EntryFor(*list, up)->bBetweenSites, 0);
  EXPECT_EQ(EntryFor(*list, up)->LabelText, NodeLabelText(up, false));
}

TEST_F(DisplayMap, TheFiltersOptionBytesHideLinksAndRoutes) {
  ShowRoutes();
  Filter().Options[0] = 0x52;  // links as children hidden
  EXPECT_EQ(ObjectsOf(a->ListChildren(ListingFlags()).get()), (Objects{c, MainRouteOfA(), within}));
  ShowLinks();
  Filter().Options[1] = 0x47;  // routes hidden
  EXPECT_EQ(ObjectsOf(a->ListChildren(ListingFlags()).get()),
            (Objects{c, out, within, up, across, deeper}));
  // Routes by kind only: the upward route of the home page; neither a's main
  // route nor its link to itself.
  Filter().Options[0] = 0x52;
  Filter().Options[1] = 0x07;
  Filter().Options[2] = 0x02;
  EXPECT_EQ(ObjectsOf(a->ListChildren(ListingFlags()).get()), (Objects{c}));
  EXPECT_EQ(ObjectsOf(home->ListChildren(ListingFlags()).get()), (Objects{a, b, ext, up}));
}

TEST_F(DisplayMap, LinksAsTargetsShowTheTargetInTheLinksPlace) {
  ShowLinks();
  Filter().SetFlag(0x0400, 0, true, false);  // images shown
  LINK* toLogo = map.Link(a, logo, kKindLinkSameLevel, "Logo");
  const auto list = a->ListChildren(Listing::kLinksAsTargets);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ObjectsOf(list.get()), (Objects{c, ext, a, home, b, logo, d}));
  const DisplayEntry* image = EntryFor(*list, logo);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->EntryObject, toLogo);
  EXPECT_EQ(image->bLinkItem, 1);
  EXPECT_EQ(image->LabelText, NodeLabelText(logo, false));
  EXPECT_EQ(image->BitmapCode, toLogo->ObjectTypeRef.entry->pictures[0]);
  EXPECT_NE(image->BitmapCode, logo->ObjectTypeRef.entry->pictures[0]);
  // A link whose target the filter hides is left out.
  Filter().SetFlag(0x0400, 0, false, false);
  EXPECT_EQ(EntryFor(*a->ListChildren(Listing::kLinksAsTargets), logo), nullptr);
}

TEST_F(DisplayMap, ListingCopiesAndClearsTheOpenFlagsOfOneLevelOnly) {
  ShowLinks();
  c->bIsOpen = 1;
  d->bIsOpen = 1;
  up->bIsOpen = 1;
  b->bIsOpen = 1;  // hidden by the filter, cleared all the same
  Filter().SetFlag(0x0300, 0, false, true);
  Filter().SetFlag(0x0300, 1, true, true);
  const auto list = a->ListChildren(ListingFlags());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ObjectsOf(list.get()), (Objects{out, within, up, across, deeper}));
  EXPECT_EQ(EntryFor(*list, up)->bOpen, 1);
  EXPECT_EQ(EntryFor(*list, within)->bOpen, 0);
  EXPECT_EQ(c->bIsOpen, 0);
  EXPECT_EQ(up->bIsOpen, 0);
  EXPECT_EQ(b->bIsOpen, 1);  // not a's child
  EXPECT_EQ(d->bIsOpen, 1);  // c's child: a's listing does not reach it
  Filter().SetFlag(0x0300, 0, true, true);
  c->bIsOpen = 1;
  EXPECT_EQ(EntryFor(*a->ListChildren(ListingFlags()), c)->bOpen, 1);
}

TEST_F(DisplayMap, PagesAreExpandableWhenTheyHaveSomethingToShow) {
  const auto list = home->ListChildren(ListingFlags());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(EntryFor(*list, a)->bExpandable, 1);
  EXPECT_EQ(EntryFor(*list, a)->bNotAnalysed, 0);
  EXPECT_EQ(EntryFor(*list, b)->bExpandable, 0);
  EXPECT_EQ(EntryFor(*list, b)->bNotAnalysed, 1);
  // A page not analysed is only looked at when asked to probe.
  map.Child("b-child.html", b);
  EXPECT_EQ(EntryFor(*home->ListChildren(ListingFlags()), b)->bExpandable, 0);
  EXPECT_EQ(EntryFor(*home->ListChildren(Listing::kProbeUnanalysed), b)->bExpandable, 1);
  // Probing lists nothing below the children and analyses none of them.
  EXPECT_EQ(
      EntryFor(*home->ListChildren(Listing::kProbeUnanalysed | Listing::kAnalyseWhenNeeded), b)
          ->bExpandable,
      1);
  EXPECT_EQ(b->bDynamic, 1);
  // A page whose only child the filter hides.
  d->bVisible = 0;
  EXPECT_EQ(EntryFor(*a->ListChildren(ListingFlags()), c)->bExpandable, 0);
}

TEST_F(DisplayMap, HasVisibleChildrenUnderFilters) {
  const struct {
    uint8_t options[3];
    PAGE* page;
    bool visible;
  } cases[] = {
      {{0x52, 0x07, 0x00}, a, true},   // its child c
      {{0x52, 0x07, 0x00}, d, false},  // nothing under d
      {{0x52, 0x07, 0x00}, c, true},
      {{0x72, 0x07, 0x00}, d, false},  // d has no links of its own
      {{0x52, 0xC7, 0x00}, d, true},   // the deeper route from a
      {{0x52, 0x47, 0x00}, d, false},  // routes hidden
      {{0x52, 0x07, 0x04}, d, true},   // deeper routes
      {{0x52, 0x07, 0x02}, d, false},  // upward routes only
      {{0x52, 0x07, 0x01}, d, true},   // every kind but the main route
  };
  for (const auto& row : cases) {
    for (int i = 0; i < 3; ++i) Filter().Options[i] = row.options[i];
    EXPECT_EQ(row.page->HasVisibleChildren(Filter()), row.visible)
        << int(row.options[0]) << " " << int(row.options[1]) << " " << int(row.options[2]);
  }
  // A page without anything to show once its child's type is hidden.
  Filter().Options = {0x52, 0x07, 0x00, 0};
  Filter().SetFlag(0x0300, 0, false, true);
  EXPECT_FALSE(a->HasVisibleChildren(Filter()));
}

TEST_F(DisplayMap, NotLoadedShowsWhetherTheThingShownWasFound) {
  ShowLinks();
  ShowRoutes();
  d->bInstance = 0;
  home->bInstance = 0;
  const auto list = a->ListChildren(ListingFlags());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(EntryFor(*list, deeper)->bNotLoaded, 1);   // its target d
  EXPECT_EQ(EntryFor(*list, across)->bNotLoaded, 0);
  EXPECT_EQ(EntryFor(*list, c)->bNotLoaded, 0);
  // A route shows whether its source was found.
  EXPECT_EQ(RouteEntry(*list, MainRouteOfA())->bNotLoaded, 1);
  EXPECT_EQ(RouteEntry(*list, within)->bNotLoaded, 0);
  home->bInstance = 1;
  EXPECT_EQ(RouteEntry(*a->ListChildren(ListingFlags()), MainRouteOfA())->bNotLoaded, 0);
  c->bInstance = 0;
  EXPECT_EQ(EntryFor(*a->ListChildren(ListingFlags()), c)->bNotLoaded, 1);
}

TEST_F(DisplayMap, PicturesComeFromTheEntrysType) {
  c->bFrame = 1;
  const auto list = a->ListChildren(ListingFlags());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->head->BitmapCode, c->ObjectTypeRef.entry->pictures[1]);
  c->bFrame = 0;
  EXPECT_EQ(a->ListChildren(ListingFlags())->head->BitmapCode, c->ObjectTypeRef.entry->pictures[0]);
  ShowLinks();
  EXPECT_EQ(EntryFor(*a->ListChildren(ListingFlags()), up)->BitmapCode,
            up->ObjectTypeRef.entry->pictures[0]);
}

TEST_F(DisplayMap, AnUnanalysedPageIsListedOnlyWhenItMayBeAnalysed) {
  map.Child("b-child.html", b);
  EXPECT_EQ(b->ListChildren(Listing::kProbeUnanalysed), nullptr);
  EXPECT_EQ(b->bDynamic, 1);
}

TEST_F(DisplayMap, RouteChainsRunUpToTheTopmostPage) {
  c->bVisible = 0;
  const auto list = d->ListRoutes();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ObjectsOf(list.get()), (Objects{d, c, a, home}));
  const std::vector<uint8_t> dimmed = {0, 1, 0, 0};
  size_t i = 0;
  for (const DisplayEntry* entry : *list) {
    EXPECT_EQ(entry->bDimmed, dimmed[i]) << i;
    EXPECT_EQ(entry->bLinkItem, 0) << i;
    EXPECT_EQ(entry->bShowSource, 0) << i;
    ++i;
  }
  // Between sites from the link that reaches each entry.
  const auto fromExt = ext->ListRoutes();
  ASSERT_NE(fromExt, nullptr);
  EXPECT_EQ(ObjectsOf(fromExt.get()), (Objects{ext, home}));
  EXPECT_EQ(fromExt->head->bBetweenSites, 1);
  EXPECT_EQ(fromExt->tail->bBetweenSites, 0);
  // The topmost page alone.
  EXPECT_EQ(ObjectsOf(home->ListRoutes().get()), (Objects{home}));
  // An image hangs under its page too.
  EXPECT_EQ(ObjectsOf(logo->ListRoutes().get()), (Objects{logo, home}));
}

TEST_F(DisplayMap, AnOtherSiteLinkReachesAChildToo) {
  PAGE* y = map.Page("http://third.example.net/y.html", home);
  map.Link(home, y, kKindLinkOtherSite, "Y");
  EXPECT_EQ(ObjectsOf(y->ListRoutes().get()), (Objects{y, home}));
}

TEST_F(DisplayMap, AChildReachedOnlyByAnUpwardLinkHasNoRouteList) {
  // Its first-discovery entry removed, as under an image map.
  lst_Delete(&a->Links[kLinksFirstDiscovery], a->Links[kLinksFirstDiscovery].head);
  map.Link(a, c, kKindLinkUpward, "C");
  EXPECT_EQ(c->ListRoutes(), nullptr);
  EXPECT_EQ(d->ListRoutes(), nullptr);
}

TEST_F(DisplayMap, AParentCycleOfADamagedMapHasNoRouteList) {
  home->ParentPage = d;
  map.Link(d, home, kKindLinkFirstDiscovery, "Round");
  EXPECT_EQ(c->ListRoutes(), nullptr);
}

TEST_F(DisplayMap, ListingAPageOfNoMapGivesNothing) {
  a->site = nullptr;
  EXPECT_EQ(a->ListChildren(Listing::kAnalyseWhenNeeded), nullptr);
}

}  // namespace
