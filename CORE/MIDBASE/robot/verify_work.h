#pragma once
// The work record of one link verification run, held by the SITE from
// SITE::VerifyLinks until SITE::VerifyStep ends the run.
#include <cstdint>

struct LINK;

struct VerifyWorkRecord {
  LINK* currentLink = nullptr;  // the next link to handle; null at the end
  uint8_t onSite = 0;           // verify links whose bBetweenSites is 0
  uint8_t offSite = 0;          // verify links whose bBetweenSites is 1
  uint8_t onlyUnverified = 0;   // pass over targets already found
};
