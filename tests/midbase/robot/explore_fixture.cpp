/*
 * Starts and stops an engine around each test, builds the answers that a test server gives, and
 * searches the lists of a map. SetUp registers the services before it constructs the engine;
 * TearDown destroys the engine before it withdraws them. The two lookups return null when nothing
 * matches.
 */
#include "explore_fixture.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "fetch/http_fetch.h"

namespace fs = std::filesystem;

void ExploreTest::SetUp() {
  ASSERT_FALSE(windowsFolder.Path().empty());
  ::setenv("SYSTEMROOT", windowsFolder.Path().c_str(), 1);
  SetEngineServices(&services);
  engine_.emplace();
}

void ExploreTest::TearDown() {
  // Hooks are often locals of a test, so one left installed by a failed assertion must go before
  // anything else.
  SetFetchWaitHook(nullptr);
  engine_.reset();
  SetEngineServices(nullptr);
  ::unsetenv("SYSTEMROOT");
}

TestRoute Answer(std::string body, int status, std::string contentType) {
  TestRoute route;
  route.status = status;
  route.body = std::move(body);
  route.contentType = std::move(contentType);
  return route;
}

TestRoute Delayed(std::string body, int delayMs) {
  TestRoute route = Answer(std::move(body));
  route.delayMs = delayMs;
  return route;
}

TestRoute Dropped() {
  TestRoute route;
  route.dropConnection = true;
  return route;
}

DocumentObject* FindObject(const SITE& site, const std::string& canonical) {
  DocumentObject* found = nullptr;
  auto look = [&](const auto& list) {
    for (auto* object : list) {
      // Once something is found the later lists change nothing: the first match wins, with pages
      // looked at first.
      if (!found && UrlTextOf(object) == canonical) found = object;
    }
  };
  look(site.Pages);
  look(site.Images);
  look(site.Gateways);
  look(site.Media);
  look(site.Internet);
  return found;
}

LINK* FindLinkBetween(const SITE& site, const DocumentObject* page, const DocumentObject* target) {
  for (LINK* link : site.Links) {
    if (link->ParentPage == page && link->Referenced == target) return link;
  }
  return nullptr;
}

int CountRequests(const HttpTestServer& server, const std::string& method,
                  const std::string& target) {
  int count = 0;
  for (const RecordedRequest& request : server.Requests()) {
    if (request.method == method && request.target == target) ++count;
  }
  return count;
}

int StepToEnd(SITE& site) {
  // The step that returns false is not counted.
  int steps = 0;
  while (site.ExploreStep(true)) ++steps;
  return steps;
}
