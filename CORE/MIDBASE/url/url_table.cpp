#include "url/url_table.h"

#include <algorithm>
#include <cstdint>

#include "url/url.h"

CUrlTable::CUrlTable(StringPool* pool) : pool_(pool) {}

CUrlTable::~CUrlTable() {
  // URLs that outlive the table no longer look for it when they go.
  for (const std::vector<CUrl*>& bucket : buckets_) {
    for (CUrl* url : bucket) url->owner_ = nullptr;
  }
}

// FNV-1a of the canonical text: equal URLs share a bucket whatever their
// redirect chains, and hosts spread over the buckets too.
size_t CUrlTable::BucketOf(const CUrl& url) {
  uint32_t hash = 2166136261u;
  for (const char* p = url.CanonicalText(); p && *p; ++p) {
    hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
  }
  return hash & (kBucketCount - 1);
}

CUrl* CUrlTable::FindOrAdd(CUrl* url) {
  if (!url || url->Owner() != this) return nullptr;
  const size_t index = BucketOf(*url);
  std::vector<CUrl*>& bucket = buckets_[index];
  for (CUrl* registered : bucket) {
    if (registered->IsEqual(*url)) return registered;
  }
  bucket.push_back(url);
  url->bucket_ = index;
  return url;
}

// The bucket is the one of registration: no text of the URL is read, so a
// URL may go after the pool that holds its texts.
void CUrlTable::Remove(const CUrl* url) {
  if (!url) return;
  std::vector<CUrl*>& bucket = buckets_[url->bucket_];
  const auto found = std::find(bucket.begin(), bucket.end(), url);
  if (found != bucket.end()) bucket.erase(found);
}
