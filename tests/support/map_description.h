#pragma once
// A map as the fixture site's expectations describe one (fixture_site.h),
// and the comparison of two such descriptions object by object and link
// by link: what the robot's tests and the end-to-end tests check a map of
// the fixture site with.
#include <string>

#include "fixture_site.h"
#include "model/site.h"

// The canonical text of an object's URL ("" when it has none).
std::string UrlTextOf(const DocumentObject* object);

// The map in the form of the fixture site's expectations (without requests).
ExpectedMap DescribeMap(const SITE& site);
// Expects `actual` to be `expected`, object by object and link by link.
void ExpectSameMap(const ExpectedMap& expected, const ExpectedMap& actual);
