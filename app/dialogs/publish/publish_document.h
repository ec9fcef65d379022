#pragma once
// What the Publish dialog needs of the map document it publishes.
#include <string>

struct SITE;

class CPublishDocument {
 public:
  virtual ~CPublishDocument() = default;
  // The document's map, or its source document's for a results document;
  // null when there is none.
  virtual SITE* PublishedMap() = 0;
  // Whether `path` is the file of an open map document, this one included
  // (the same file, however it is spelled).
  virtual bool IsOpenMapFile(const std::string& path) = 0;
};
