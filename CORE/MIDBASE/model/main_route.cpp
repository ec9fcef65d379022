// Changing the main route of an object: the link through which it hangs in
// the tree of the map.
#include <algorithm>
#include <vector>

#include "model/page_tree.h"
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

// RelevelBelow through the index: the same levels, from a walk of the
// subtree of `top` alone. Every object has one parent page, so below `top`
// each page is met once; `top` itself, met again on a damaged map's cycle
// through it, is not walked twice.
void RelevelBelow(const PageChildren& children, PAGE& top) {
  std::vector<PAGE*> pending{&top};
  while (!pending.empty()) {
    PAGE* page = pending.back();
    pending.pop_back();
    const PageChildren::Below* below = children.Of(page);
    if (!below) continue;
    const int32_t level = LevelBelow(page->Level);
    for (PAGE* child : below->pages) {
      if (child == &top) continue;
      child->Level = level;
      pending.push_back(child);
    }
    for (MapObject* other : below->others) other->Level = level;
  }
}

}  // namespace

PageChildren::PageChildren(const SITE& site) {
  for (PAGE* page : site.Pages) Add(*page, page->ParentPage);
  for (IMAGE* image : site.Images) Add(*image, image->ParentPage);
  for (GATEWAY* gateway : site.Gateways) Add(*gateway, gateway->ParentPage);
  for (MEDIA* media : site.Media) Add(*media, media->ParentPage);
  for (INTERNET* service : site.Internet) Add(*service, service->ParentPage);
  for (LINK* link : site.Links) Add(*link, link->ParentPage);
}

void PageChildren::Add(MapObject& object, const PAGE* parent) {
  if (!parent) return;
  Below& below = below_[parent];
  if (auto* page = As<PAGE>(&object)) {
    below.pages.push_back(page);
  } else {
    below.others.push_back(&object);
  }
}

void PageChildren::Move(MapObject& object, const PAGE* from, const PAGE* to) {
  if (from) {
    if (auto found = below_.find(from); found != below_.end()) {
      auto takeOut = [](auto& list, const MapObject* gone) {
        const auto at = std::find(list.begin(), list.end(), gone);
        if (at != list.end()) list.erase(at);
      };
      if (As<PAGE>(&object)) {
        takeOut(found->second.pages, &object);
      } else {
        takeOut(found->second.others, &object);
      }
    }
  }
  Add(object, to);
}

const PageChildren::Below* PageChildren::Of(const PAGE* page) const {
  const auto found = below_.find(page);
  return found == below_.end() ? nullptr : &found->second;
}

RouteResult MapObject::SetMainRoute(LINK* link, bool testOnly, PageChildren* children) {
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
  if (children) children->Move(*this, oldParent, page);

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

  if (auto* moved = As<PAGE>(this)) {
    if (children) {
      RelevelBelow(*children, *moved);
    } else {
      RelevelBelow(site, *moved);
    }
  }
  site.bModified = 1;
  return kRouteSet;
}

RouteResult LINK::MakeMainRoute(MapObject* object) {
  LINK* link = As<LINK>(object);
  if (!link || !IsLinkKind(link->ObjectType) || !link->Referenced) return kRouteRefused;
  return link->Referenced->SetMainRoute(link, false);
}
