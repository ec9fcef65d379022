#include <memory>
#include <unordered_set>

#include "display/display_entry.h"
#include "filters/label_set.h"
#include "filters/type_flag_set.h"
#include "model/site.h"

namespace {

// A page's other links, in the order the tree lists them.
constexpr PageLinkList kOtherLinkLists[] = {kLinksOtherSite, kLinksWithinPage, kLinksUpward,
                                            kLinksSameLevel, kLinksDeeper};

// Option byte 0: 0x10 set and 0x20 clear hides every link as a child.
bool LinksAsChildrenHidden(const CTypeFlagSet& filter) {
  // Both bits count together: 0x10 gives true, while 0x00, 0x20 and 0x30 give false, so 0x20
  // overrides 0x10.
  return (filter.Options[0] & 0x30) == 0x10;
}
// Option byte 1: 0x40 set and 0x80 clear hides every route.
bool RoutesHidden(const CTypeFlagSet& filter) { return (filter.Options[1] & 0xC0) == 0x40; }

// The map an object belongs to: the SITE itself, a page's own, else its
// parent page's.
SITE* SiteOf(MapObject* object) {
  if (SITE* site = As<SITE>(object)) return site;
  PAGE* page = As<PAGE>(object);
  // A page answers for itself, so one without a parent still finds its map. Other objects depend
  // on ParentPage, and the result is null when that is null.
  if (!page) page = object->ParentPage;
  return page ? page->site : nullptr;
}

// Whether the thing an object stands for was found: a document itself, a
// link's target.
bool Found(MapObject* object) {
  // A link is judged by its target alone, and one without a target counts as not found.
  if (LINK* link = As<LINK>(object)) return link->Referenced && link->Referenced->bInstance;
  const DocumentObject* document = AsDocument(object);
  return document && document->bInstance;
}

uint32_t Picture(const MapObject& object, size_t which) {
  const ObjectTypeEntry* type = object.ObjectTypeRef.entry;
  return type ? type->pictures[which] : 0;
}

}  // namespace

DisplayEntry* DisplayEntry::Add(DisplayList& list, MapObject* object, uint8_t betweenSites,
                                EntryFlags flags, LINK* entryLink) {
  const bool showSource = flags.Has(Entry::kShowSource);
  auto entry = std::make_unique<DisplayEntry>();
  entry->Object = object;
  entry->EntryObject = entryLink ? static_cast<MapObject*>(entryLink) : object;
  entry->LabelText = NodeLabelText(object, showSource);
  entry->bDimmed = flags.Has(Entry::kDimmed) ? 1 : 0;
  PAGE* page = IsPageKind(object->ObjectType) ? As<PAGE>(object) : nullptr;
  if (page) {
    if ((!page->bDynamic || flags.Has(Entry::kProbeUnanalysed)) && page->site) {
      entry->bExpandable = page->HasVisibleChildren(page->site->DisplayFilter) ? 1 : 0;
    }
    entry->bNotAnalysed = page->bDynamic;
  }
  entry->bOpen = entry->EntryObject->bIsOpen;
  entry->bBetweenSites = betweenSites;
  if (LINK* link = As<LINK>(entry->EntryObject)) {
    entry->BitmapCode = Picture(*link, 0);
  } else if (const DocumentObject* document = AsDocument(object)) {
    entry->BitmapCode = Picture(*document, document->bFrame ? 1 : 0);
  }
  // A route's label shows the link's source, and so does what is loaded.
  LINK* route = showSource ? As<LINK>(object) : nullptr;
  entry->bNotLoaded = route ? !(route->ParentPage && route->ParentPage->bInstance) : !Found(object);
  entry->bLinkItem = flags.Has(Entry::kLinkItem) ? 1 : 0;
  entry->bShowSource = showSource ? 1 : 0;
  return lst_AppendRecord(&list, std::move(entry));
}

std::unique_ptr<DisplayList> PAGE::ListChildren(ListingFlags flags) {
  if (!site) return nullptr;
  if (bDynamic) {
    if (!flags.Has(Listing::kAnalyseWhenNeeded)) return nullptr;
    // The carried byte is 0 while a page is analysed for the tree.
    const uint8_t carried = site->bCarried;
    site->bCarried = 0;
    Analyse(false, flags.Has(Listing::kSkipRobots));
    site->bCarried = carried;
  }
  const CDisplayFilter& filter = site->DisplayFilter;
  // Every entry of the list; those of links also with kLinkItem.
  const EntryFlags child =
      EntryFlags().With(Entry::kProbeUnanalysed, flags.Has(Listing::kProbeUnanalysed));
  const EntryFlags linkItem = child | Entry::kLinkItem;
  auto list = std::make_unique<DisplayList>();
  for (const lst_Node<LINK>* node : Links[kLinksFirstDiscovery]) {
    LINK* link = node->data;
    DocumentObject* target = link ? link->Referenced : nullptr;
    if (!target) continue;
    if (filter.IsVisible(target, false)) {
      DisplayEntry::Add(*list, target, link->bBetweenSites, child);
    }
    target->bIsOpen = 0;
  }
  if (!LinksAsChildrenHidden(filter)) {
    for (PageLinkList which : kOtherLinkLists) {
      for (const lst_Node<LINK>* node : Links[which]) {
        LINK* link = node->data;
        if (!link || !filter.IsVisible(link, false)) continue;
        if (!flags.Has(Listing::kLinksAsTargets)) {
          DisplayEntry::Add(*list, link, link->bBetweenSites, linkItem);
          link->bIsOpen = 0;
        } else if (link->Referenced && filter.IsVisible(link->Referenced, false)) {
          DisplayEntry::Add(*list, link->Referenced, link->bBetweenSites, linkItem, link);
        }
      }
    }
  }
  if (!RoutesHidden(filter)) {
    for (const lst_Node<LINK>* node : Routes) {
      LINK* route = node->data;
      if (!route || !filter.IsVisible(route, true)) continue;
      DisplayEntry::Add(*list, route, route->bBetweenSites, linkItem | Entry::kShowSource);
      route->bIsOpen = 0;
    }
  }
  if (!list->count) return nullptr;
  return list;
}

bool PAGE::HasVisibleChildren(const CTypeFlagSet& filter) const {
  for (const lst_Node<LINK>* node : Links[kLinksFirstDiscovery]) {
    if (node->data && node->data->Referenced && filter.IsVisible(node->data->Referenced, false)) {
      return true;
    }
  }
  if (!LinksAsChildrenHidden(filter)) {
    for (PageLinkList which : kOtherLinkLists) {
      for (const lst_Node<LINK>* node : Links[which]) {
        if (node->data && filter.IsVisible(node->data, false)) return true;
      }
    }
  }
  if (!RoutesHidden(filter)) {
    for (const lst_Node<LINK>* node : Routes) {
      if (node->data && filter.IsVisible(node->data, true)) return true;
    }
  }
  return false;
}

std::unique_ptr<DisplayList> MapObject::ListRoutes() {
  SITE* site = SiteOf(this);
  auto list = std::make_unique<DisplayList>();
  std::unordered_set<const MapObject*> passed;
  MapObject* object = this;
  while (PAGE* parent = object->ParentPage) {
    // A parent chain that comes back on itself (a damaged map) has no top.
    if (!passed.insert(object).second) return nullptr;
    DocumentObject* document = AsDocument(object);
    LINK* link = document ? PAGE::FindLinkTo(parent->Links[kLinksFirstDiscovery], document)
                          : nullptr;
    if (!link && document) link = PAGE::FindLinkTo(parent->Links[kLinksOtherSite], document);
    if (!link) return nullptr;
    const bool shown = !site || site->DisplayFilter.IsVisible(object, false);
    DisplayEntry::Add(*list, object, link->bBetweenSites,
                      EntryFlags().With(Entry::kDimmed, !shown));
    object = parent;
  }
  DisplayEntry::Add(*list, object, 0, EntryFlags());
  return list;
}
