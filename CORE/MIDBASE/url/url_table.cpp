#include "url/url_table.h"

#include "url/url.h"

CUrlTable::CUrlTable(StringPool* pool) : heads_(kFirstBucketCount, nullptr), pool_(pool) {}

CUrlTable::~CUrlTable() {
  // URLs that outlive the table no longer look for it when they go.
  for (CUrl* url : heads_) {
    while (url) {
      CUrl* next = url->chainNext_;
      url->owner_ = nullptr;
      url->chainNext_ = nullptr;
      url = next;
    }
  }
}

// FNV-1a of the canonical text: equal URLs share a bucket whatever their
// redirect chains, and hosts spread over the buckets too.
uint32_t CUrlTable::HashOf(const CUrl& url) {
  uint32_t hash = 2166136261u;
  for (const char* p = url.CanonicalText(); p && *p; ++p) {
    hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
  }
  return hash;
}

CUrl* CUrlTable::FindOrAdd(CUrl* url) {
  if (!url || url->Owner() != this) return nullptr;
  const uint32_t hash = HashOf(*url);
  CUrl** end = HeadOf(hash);
  for (; *end; end = &(*end)->chainNext_) {
    if (*end == url) return url;  // already registered
    if ((*end)->hash_ == hash && (*end)->IsEqual(*url)) return *end;
  }
  url->hash_ = hash;
  url->chainNext_ = nullptr;
  *end = url;  // at the end: the first registered stays first
  if (++count_ > heads_.size()) Grow();
  return url;
}

// The hash is the one of registration: no text of the URL is read, so a
// URL may go after the pool that holds its texts.
void CUrlTable::Remove(const CUrl* url) {
  if (!url) return;
  for (CUrl** at = HeadOf(url->hash_); *at; at = &(*at)->chainNext_) {
    if (*at == url) {
      *at = url->chainNext_;
      const_cast<CUrl*>(url)->chainNext_ = nullptr;
      --count_;
      return;
    }
  }
}

// Twice the buckets; each chain splits in two, keeping its order.
void CUrlTable::Grow() {
  std::vector<CUrl*> heads(heads_.size() * 2, nullptr);
  std::vector<CUrl**> tails(heads.size());
  for (size_t i = 0; i < heads.size(); ++i) tails[i] = &heads[i];
  for (CUrl* url : heads_) {
    while (url) {
      CUrl* next = url->chainNext_;
      CUrl**& tail = tails[url->hash_ & (heads.size() - 1)];
      url->chainNext_ = nullptr;
      *tail = url;
      tail = &url->chainNext_;
      url = next;
    }
  }
  heads_ = std::move(heads);
}
