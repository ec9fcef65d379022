// The exploring robot: grows a map breadth-first from a start page, one
// queued link per step, within the page and level limits. It runs on the
// user-interface thread; only each request waits on the fetch worker.
#include <cstdint>

#include "model/site.h"
#include "robot/map_robot_rules.h"

namespace {


// Limits are compared as unsigned numbers, so -1 is no limit; a caller's 0
// means none too.
int32_t LimitOrNone(int32_t limit) { return limit == 0 ? -1 : limit; }
bool IsBeyond(int32_t value, int32_t limit) {
  return static_cast<uint32_t>(value) > static_cast<uint32_t>(limit);
}

bool IsAnswered(const DocumentObject& object) {
  return object.ObjectURL && object.ObjectURL->status == kStatusHttpOk;
}

// A page's size with its inline images, from its first discoveries; unknown
// as soon as one image's size is.
void RecomputeTotalSize(PAGE& page) {
  page.TotalSize = page.PageSize;
  for (lst_Node<LINK>* node : page.Links[kLinksFirstDiscovery]) {
    if (page.TotalSize == kUnknownSize) break;
    const IMAGE* image = node->data ? As<IMAGE>(node->data->Referenced) : nullptr;
    if (!image) continue;
    page.TotalSize = image->Size < 0 ? kUnknownSize : page.TotalSize + static_cast<uint32_t>(image->Size);
  }
}

void RevisitImage(IMAGE& image, SITE& map) {
  if (IsAnswered(image)) return;
  if (!image.Fetch(map, !map.bKeepCopies, false)) return;
  image.Size = static_cast<int32_t>(image.ObjectURL->size);
  image.bDynamic = 0;
  image.ReleaseFetched();
  for (lst_Node<LINK>* route : image.Routes) {
    if (route->data && route->data->ParentPage) RecomputeTotalSize(*route->data->ParentPage);
  }
}

// An object not yet answered, asked for its head or fetched whole.
void RevisitDocument(DocumentObject& object, SITE& map, bool headOnly) {
  if (IsAnswered(object)) return;
  if (!object.Fetch(map, headOnly, false)) return;
  object.bDynamic = 0;
  object.ReleaseFetched();
}

}  // namespace

int MapObject::Revisit(SITE& map, bool queueChildren) {
  DocumentObject* object = AsDocument(this);
  if (!object) return 0;
  switch (ClassRecord(RecordClass).visit) {
    case VisitRule::kAnalyse:
      static_cast<PAGE*>(object)->Analyse(queueChildren, false);
      break;
    case VisitRule::kWholeWhenKept:
      // An image's size counts in the pages that show it.
      if (IMAGE* image = As<IMAGE>(object)) {
        RevisitImage(*image, map);
      } else {
        RevisitDocument(*object, map, !map.bKeepCopies);
      }
      break;
    case VisitRule::kHeadOnly:
      RevisitDocument(*object, map, true);
      break;
    case VisitRule::kNever:
      break;
  }
  return 0;
}

bool IsRequested(const MapObject& object) {
  return ClassRecord(object.RecordClass).visit != VisitRule::kNever;
}

ExploreResult SITE::Explore(uint8_t checkExternal, int32_t pageLimit, int32_t levelLimit,
                  ExploreCallback callback, void* context, PAGE* startPage) {
  bCheckExternal = checkExternal;
  PageLimit = LimitOrNone(pageLimit);
  LevelLimit = LimitOrNone(levelLimit);
  LoadMapRobotRules(*this);
  if (PAGE* start = startPage ? startPage : HomePage) start->Analyse(true, false);
  if (!callback) return kExploreGoesOn;
  while (callback(context, kProgressWorking, Pages.count, Links.count, Images.count, Gateways.count,
                  Internet.count, Media.count) == kExploreGoOn) {
    if (!ExploreStep(true)) break;
  }
  return ExploreStep(false) ? kExploreGoesOn : kExploreEnded;
}

bool SITE::ExploreStep(bool goOn) {
  lst_Node<LINK>* node = VisitQueue.head;
  if (!node) return false;
  if (goOn) {
    LINK* link = node->data;
    DocumentObject* target = link ? link->Referenced : nullptr;
    if (Pages.count >= static_cast<uint32_t>(PageLimit)) {
      goOn = false;
    } else if (target && !IsBeyond(target->Level, LevelLimit)) {
      if (!link->bBetweenSites) {
        target->Revisit(*this, true);
      } else if (bCheckExternal && IsRequested(*target)) {
        if (target->Fetch(*this, true, false)) target->ReleaseFetched();
      }
    }
    lst_Delete(&VisitQueue, node);
  }
  if (goOn) return true;
  lst_FreeNodes(&VisitQueue);
  return false;
}
