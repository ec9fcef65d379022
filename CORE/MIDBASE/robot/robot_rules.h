#pragma once
// A site's robots exclusion rules: the records of its robots.txt ("User-agent:"
// and "Disallow:" lines), the one record that applies to this robot, and the
// test of every address the robot is about to fetch against that record.
// A map owns one rule set; everything runs on the user-interface thread.
#include <cstdint>
#include <string>
#include <vector>

#include "model/results.h"

struct SITE;

// One record of robots.txt: the agents it names and its Disallow prefixes,
// each the site root joined with one Disallow value.
struct CRobotRecord {
  std::vector<std::string> agents;
  std::vector<std::string> disallowPrefixes;
};

class CRobotRules {
 public:
  // Fetches robots.txt under `root` ("http://" and the host) and reads it.
  // Returns the FetchResult when it is below 0 (no rules then), else the
  // RobotsResult of Read. The file is kept under the map's root path when the map
  // keeps copies, otherwise deleted.
  int32_t Load(const char* root, SITE& map);
  // Reads the rules for the site at `root` from a robots.txt on disk.
  RobotsResult Read(const char* root, const char* path);

  // Switches obeying on when it was off, else off. Load does not do it.
  void Toggle() { obey_ = obey_ ? 0 : 1; }
  bool IsObeyed() const { return obey_ != 0; }
  // True when `url` may be fetched. Only addresses of the site's own host
  // and port are ever refused; paths are compared without case.
  bool IsAllowed(const char* url) const;

  bool HasRules() const { return noRules_ == 0; }
  const std::string& SiteRoot() const { return siteRoot_; }
  const std::string& RobotsUrl() const { return robotsUrl_; }
  int32_t LastFetchResult() const { return fetchResult_; }
  // The status of the answer to that fetch: kStatusNoAnswer when none came
  // (also after a cancel or a time-out), else the HTTP status.
  int32_t AnswerStatus() const { return answerStatus_; }
  const std::vector<CRobotRecord>& Records() const { return records_; }
  // The record that applies to this robot, or null.
  const CRobotRecord* ActiveRecord() const;

 private:
  void SetRoot(const char* root);
  RobotsResult Parse(const std::string& path);

  uint8_t obey_ = 0;
  uint8_t noRules_ = 1;
  std::string robotsUrl_;
  std::string siteRoot_;
  int32_t fetchResult_ = 0;
  int32_t answerStatus_ = kStatusNoAnswer;
  std::vector<CRobotRecord> records_;
  int active_ = -1;  // index into records_, -1 none
};
