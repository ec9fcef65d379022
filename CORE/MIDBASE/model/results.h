#pragma once
// What the engine's operations answer. The values are fixed: the program,
// the documents and the tests rely on them, so each code is defined here
// once and everything else names it. The record-file layer's own codes are
// RecordFileResult (document/record_file.h).
#include <cstdint>

// Reading and writing a map document (SITE::ReadMap, SITE::WriteMap),
// compare and update (SITE::Compare) and the export (SITE::Export).
enum MapResult : int {
  kMapOk = 0,
  kMapReadStopped = 3,   // the map reader's callback stopped it
  kMapStopped = 4,       // the callback stopped the writer, compare and update or the export
  kMapCannotOpen = 5,    // the file cannot be opened, read, created or written
  kMapWrongVersion = 6,  // the reader: a document version it does not accept
};

// PAGE::Analyse.
enum AnalyseResult : int {
  kAnalysed = 0,            // read now, or before
  kAnalyseFetchFailed = 4,  // the page had to be fetched and the fetch failed
  kAnalyseCannotOpen = 6,   // the page's file cannot be opened
};

// HttpFetch and RunFetchJob. A GET that loaded answers the number of its
// temp file instead, which is 0 or more.
enum FetchResult : int32_t {
  kFetchLoaded = 0,         // a HEAD that loaded
  kFetchFailed = -1,        // the request failed (see fetch/http_fetch.h)
  kFetchWorkerEnded = -2,   // the worker ended without finishing the job
  kFetchCancelled = -112,   // cancelled by the user, or timed out
};

// The fetch status of an object URL and of a captured response head, where
// it is not the status code of an HTTP answer.
enum FetchStatus : int32_t {
  kStatusLocalMissing = 103,   // a local copy is expected and missing
  kStatusLocalPresent = 104,   // the local copy is there
  kStatusRobotsRefused = 105,  // refused by the site's robots rules
  kStatusNoTempFile = 106,     // the temp file could not be created
  kStatusNoAnswer = 111,       // not fetched yet, or no answer head came
  kStatusHttpOk = 200,         // the HTTP answer of a document found
  kStatusHttpNotFound = 404,
};

// MapObject::SetMainRoute and LINK::MakeMainRoute.
enum RouteResult : int {
  kRouteSet = 0,       // made (or, testing only, it could be made)
  kRouteRefused = -1,  // no link to this object, or a page would be its own ancestor
};

// SITE::Explore.
enum ExploreResult : int {
  kExploreEnded = 0,   // the exploration ran with the callback and has ended
  kExploreGoesOn = 1,  // started without a callback: step it with ExploreStep
};

// CRobotRules::Read, and CRobotRules::Load when the fetch loaded (else Load
// answers the FetchResult).
enum RobotsResult : int32_t {
  kRobotsRead = 0,
  kRobotsMalformed = -2,   // a value or "Disallow:" before any "User-agent:"
  kRobotsCannotOpen = -3,  // the file cannot be opened
};
