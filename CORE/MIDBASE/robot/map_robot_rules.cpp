/*
 * Gives a map its robots rules once, keeping them only when the server's answer settled the
 * matter.
 */
#include "robot/map_robot_rules.h"

#include <memory>
#include <string>

#include "model/site.h"
#include "robot/robot_rules.h"

namespace {

bool IsClientError(int32_t status) { return status >= 400 && status <= 499; }

// robots.txt was fetched and read (well-formed or not), or the server
// said that there is none.
bool IsDefiniteAnswer(const CRobotRules& rules, int32_t loaded) {
  if (rules.LastFetchResult() >= 0) return loaded != kRobotsCannotOpen;
  // A 404 keeps the empty set; a 503 does not.
  return IsClientError(rules.AnswerStatus());
}

}  // namespace

void LoadMapRobotRules(SITE& map) {
  if (!map.bObeyRobots || map.RobotRules || map.bLocal) return;
  if (!map.Server || !map.Server->ServerDomain) return;
  auto rules = std::make_unique<CRobotRules>();
  const std::string root = std::string("http://") + map.Server->ServerDomain;
  const int32_t loaded = rules->Load(root.c_str(), map);
  // A new set starts with obeying off, so one toggle turns it on; a malformed file's set is kept
  // but refuses nothing.
  if (loaded == kRobotsRead) rules->Toggle();
  if (IsDefiniteAnswer(*rules, loaded)) map.RobotRules = std::move(rules);
}
