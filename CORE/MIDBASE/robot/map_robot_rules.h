#pragma once
// The robots rules of a map, as exploring and link verification load them.
struct SITE;

// When the map obeys robots rules, has no rule set and is not a map of a
// local tree (whose own objects are never fetched): makes a rule set, loads
// it from "http://" and the server's domain and obeys it when it was read.
// The map keeps the set only after a definite answer: robots.txt was read,
// or the server answered 4xx (there are no rules). After a cancel, a
// time-out, a 5xx or a local failure the set is dropped again, so that the
// next exploration loads a fresh one; until then everything is allowed.
void LoadMapRobotRules(SITE& map);
