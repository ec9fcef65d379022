// Changing the main route of an object: the link through which it hangs in
// the tree of the map.
#include <vector>

#include "model/site.h"

namespace {

// Takes `link` out of every list of `page` that holds it; true when one did.
bool TakeOutOfPageLists(PAGE& page, LINK* link) {
  bool found = false;
  for (LinkList& list : page.Links) {
    while (lst_Node<LINK>* node = lst_Find(&list, link)) {
      lst_Delete(&list, node);
      found = true;
    }
  }
  return found;
}

// The kind of an ordinary link from `page` to `target` by where the target
// stands now.
uint32_t KindOfLinkTo(const SITE& site, const PAGE& page, const DocumentObject& target) {
  if (!site.IsWithinSite(target.ObjectURL.get())) return kKindLinkOtherSite;
  if (target.Level < page.Level) return kKindLinkUpward;
  if (target.Level == page.Level) return kKindLinkSameLevel;
  return kKindLinkDeeper;
}

// Gives every object whose chain of parent pages passes through `top` the
// level below its parent page, and the links of those pages their page's
// level + 1. Pages carry their answer in `treeMark` for the length of the
// walk, so each chain is walked once and every object costs one look at its
// parent page; a chain that meets itself (a damaged map) is not below `top`.
void RelevelBelow(SITE& site, PAGE& top) {
  constexpr uint8_t kUnknown = 0, kBelow = 1, kNotBelow = 2, kOnPath = 3;
  std::vector<PAGE*> marked{&top};
  std::vector<PAGE*> path;
  top.treeMark = kBelow;
  for (PAGE* page : site.Pages) {
    path.clear();
    uint8_t answer = kNotBelow;
    for (PAGE* p = page; p; p = p->ParentPage) {
      if (p->treeMark != kUnknown) {
        answer = p->treeMark == kOnPath ? kNotBelow : p->treeMark;
        break;
      }
      p->treeMark = kOnPath;
      path.push_back(p);
    }
    // Top-down, so that each page takes its parent's new level.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      PAGE* p = *it;
      p->treeMark = answer;
      if (answer == kBelow) p->Level = LevelBelow(p->ParentPage->Level);
      marked.push_back(p);
    }
  }
  auto followPage = [](MapObject* object) {
    if (object->ParentPage && object->ParentPage->treeMark == kBelow) {
      object->Level = LevelBelow(object->ParentPage->Level);
    }
  };
  for (IMAGE* image : site.Images) followPage(image);
  for (GATEWAY* gateway : site.Gateways) followPage(gateway);
  for (MEDIA* media : site.Media) followPage(media);
  for (INTERNET* service : site.Internet) followPage(service);
  for (LINK* link : site.Links) followPage(link);
  for (PAGE* page : marked) page->treeMark = kUnknown;
}

}  // namespace

RouteResult MapObject::SetMainRoute(LINK* link, bool testOnly) {
  DocumentObject* target = AsDocument(this);
  PAGE* page = link ? link->ParentPage : nullptr;
  if (!target || !page || !page->site || link->Referenced != target) return kRouteRefused;
  SITE& site = *page->site;
  if (RecordClass == ObjectClass::kPage) {
    uint32_t steps = 0;
    for (const PAGE* p = page; p && steps <= site.Pages.count; p = p->ParentPage, ++steps) {
      if (p == this) return kRouteRefused;
    }
  }
  if (testOnly) return kRouteSet;
  PAGE* oldParent = ParentPage;
  if (oldParent == page) return kRouteSet;

  ParentPage = page;
  Level = LevelBelow(page->Level);

  TakeOutOfPageLists(*page, link);
  lst_Append(&page->Links[kLinksFirstDiscovery], link);
  link->SetKind(kKindLinkFirstDiscovery);

  // The old route stays a link of the old parent page, of the kind the new
  // levels give it. One that stands in none of that page's lists stays where
  // it is.
  lst_Node<LINK>* oldRoute = oldParent ? lst_FindByParent(&target->Routes, oldParent) : nullptr;
  if (oldRoute && oldRoute->data != link) {
    LINK* former = oldRoute->data;
    uint32_t kind = former->ObjectType;
    if (TakeOutOfPageLists(*oldParent, former)) {
      kind = KindOfLinkTo(site, *oldParent, *target);
      lst_Append(oldParent->LinksOfKind(kind), former);
    }
    former->SetKind(kind);
  }

  if (auto* moved = As<PAGE>(this)) RelevelBelow(site, *moved);
  site.bModified = 1;
  return kRouteSet;
}

RouteResult LINK::MakeMainRoute(MapObject* object) {
  LINK* link = As<LINK>(object);
  if (!link || !IsLinkKind(link->ObjectType) || !link->Referenced) return kRouteRefused;
  return link->Referenced->SetMainRoute(link, false);
}
