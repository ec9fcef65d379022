#pragma once
// SITE: the map of one explored site and the in-memory form of a Vistrel
// document. It owns everything of the map but the server record: the six
// object lists, the string pool, the URL table, the HTML scanner, the filter
// and label sets, the robots rules and the exploration state. Destroying it
// frees every object of the map.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/map_objects.h"

struct SITE : DocumentObject {
  static constexpr ObjectClass kClass = ObjectClass::kSite;

  SERVER* Server = nullptr;  // owned by the map document
  PAGE* HomePage = nullptr;
  std::unique_ptr<CUrlTable> UrlTable;  // on Pool
  CHtmlScanner Scanner;
  const char* SiteRoot = nullptr;  // the site's root as given when the map was made
  StringPool Pool;
  const char* RootPath = nullptr;  // folder of the local copies: slashes, no trailing one
  std::unique_ptr<PathList> GatewayDirs;
  LinkList VisitQueue;  // links whose targets wait to be visited
  uint8_t bCarried = 0;  // carried in documents; 0 in every map made here
  uint8_t bKeepCopies = 0;
  uint8_t bDosNames = 0;  // mirrored file names in 8.3 form
  uint8_t bCheckExternal = 0;
  uint8_t bAllowExpansion = 1;
  uint8_t bLinksAsIcons = 0;
  uint8_t bModified = 1;
  uint8_t bObeyRobots = 1;
  int32_t PageLimit = -1;  // -1 no limit
  int32_t LevelLimit = -1;
  CDisplayFilter DisplayFilter;
  CPublishFilter PublishFilter;
  CSearchFilter SearchFilter;
  CLabelSet LabelSet;
  std::unique_ptr<CompareWorkRecord> CompareWork;  // only during a compare
  std::unique_ptr<VerifyWorkRecord> VerifyWork;    // only during a verification
  const FieldTypeTable* FieldTypes = nullptr;      // only while a document is read
  // The objects read from a document by number (slot 0 none); only while one
  // is read.
  std::vector<MapObject*> ON2PTable;
  std::unique_ptr<CRobotRules> RobotRules;
  lst_List<PAGE> Pages;
  lst_List<IMAGE> Images;
  lst_List<GATEWAY> Gateways;
  lst_List<MEDIA> Media;
  lst_List<INTERNET> Internet;
  lst_List<LINK> Links;
  int32_t CreationTime = -1;  // seconds since 1970
  int32_t CompareTime = -1;
  int32_t ThirdTime = -1;     // carried in documents only
  uint8_t bPublished = 0;     // read from a server's published map

  // An empty map for the map reader; it becomes the current SITE.
  SITE();
  // Frees every object (links, internet services, media, gateways, images,
  // then pages) before the pool, the URL table and the rest. The current
  // SITE is cleared when it is this one.
  ~SITE();
};

// The map most recently made or initialised, or null.
SITE* CurrentSite();
