#pragma once
// What the robot and verification tests share: an engine started for
// each test with a Windows folder of its own (no proxy settings), a scratch
// folder, a look at a map as the fixture site's expectations describe one
// (map_description.h), and helpers to find objects and count the requests a
// test server saw.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fixture_site.h"
#include "http_test_server.h"
#include "map_description.h"
#include "model/site.h"
#include "scratch_folder.h"
#include "services/engine.h"
#include "services/engine_services.h"

class ExploreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Stops the engine and starts it afresh with `tuning`.
  void Restart(const EngineTuning& tuning = EngineTuning()) { engine_->Restart(tuning); }

  EngineServices services;
  ScratchFolder windowsFolder{"windows"};

 private:
  std::optional<Engine> engine_;
};

// Answers of the test server.
TestRoute Answer(std::string body, int status = 200, std::string contentType = "text/html");
TestRoute Delayed(std::string body, int delayMs);
TestRoute Dropped();

// The object of the map whose URL has the canonical text `canonical`.
DocumentObject* FindObject(const SITE& site, const std::string& canonical);
// The link from `page` to `target` in the map's link list, or null.
LINK* FindLinkBetween(const SITE& site, const DocumentObject* page, const DocumentObject* target);


// The requests `server` saw with that method and target.
int CountRequests(const HttpTestServer& server, const std::string& method,
                  const std::string& target);

// Steps an exploration started without a callback to its end; returns the
// number of steps that went on.
int StepToEnd(SITE& site);
