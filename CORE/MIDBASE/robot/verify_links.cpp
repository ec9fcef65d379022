// Link verification: a header request for the target of each chosen link,
// one link per step, each target at most once per run. The targets' object
// numbers are the marks of a run (-1 not yet handled, 0 handled); numbers
// are given afresh before every save and export.
#include <memory>

#include "model/site.h"
#include "robot/map_robot_rules.h"

namespace {

constexpr int32_t kUnhandled = -1;
constexpr int32_t kHandled = 0;

}  // namespace

MapResult SITE::VerifyLinks(VerifyFlags links, ProgressCallback callback, void* context) {
  LoadMapRobotRules(*this);
  VerifyWork = std::make_unique<VerifyWorkRecord>();
  for (LINK* link : Links) {
    if (link->Referenced) link->Referenced->ObjectNumber = kUnhandled;
  }
  VerifyWork->currentLink = Links.head;
  VerifyWork->offSite = links.Has(Verify::kOffSite) ? 1 : 0;
  VerifyWork->onSite = links.Has(Verify::kOnSite) ? 1 : 0;
  VerifyWork->onlyUnverified = links.Has(Verify::kOnlyUnverified) ? 1 : 0;

  const uint32_t total = Links.count;
  uint32_t walked = 0;
  for (;;) {
    const int answer = callback ? callback(context, kProgressWorking, walked, total) : kProgressGoOn;
    if (!VerifyStep(answer)) break;
    ++walked;
  }
  if (callback) callback(context, kProgressFinished, walked, total);
  return kMapOk;
}

bool SITE::VerifyStep(int answer) {
  LINK* link = VerifyWork ? VerifyWork->currentLink : nullptr;
  if (!link || answer == kProgressStop) {
    VerifyWork.reset();
    return false;
  }
  const bool chosen = link->bBetweenSites ? VerifyWork->offSite : VerifyWork->onSite;
  if (DocumentObject* target = link->Referenced; chosen && target) {
    const bool skipped = VerifyWork->onlyUnverified && target->bInstance == 1;
    if (target->ObjectNumber == kUnhandled && !link->bVirtual && !skipped && IsRequested(*target)) {
      if (target->Fetch(*this, true, false)) target->ReleaseFetched();
    }
    target->ObjectNumber = kHandled;
  }
  VerifyWork->currentLink = lst_Next(link);
  return true;
}
