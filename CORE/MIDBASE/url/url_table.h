#pragma once
// The URL table of a map (or of a server record): every address registered
// once, so that one address is one URL record per map and URL records can
// be compared by pointer. The table holds its URLs without owning them; the
// texts of its URLs live in its creator's string pool.
//
// The buckets are chains through the URLs themselves; their number starts
// at 1024 and doubles whenever the URLs outnumber them, so that a lookup
// costs the same in a map of any size. Nothing depends on the order of the
// buckets: no file form or list is taken from them.
#include <cstddef>
#include <cstdint>
#include <vector>

class CUrl;
class StringPool;

class CUrlTable {
 public:
  static constexpr size_t kFirstBucketCount = 1024;

  explicit CUrlTable(StringPool* pool);
  virtual ~CUrlTable();
  CUrlTable(const CUrlTable&) = delete;
  CUrlTable& operator=(const CUrlTable&) = delete;

  // The first registered URL equal to url (same scheme id and canonical
  // text), else url itself, now registered. url must be owned by this table;
  // a URL of another owner is not registered and null is returned.
  CUrl* FindOrAdd(CUrl* url);
  // Forgets this very record; a URL not registered is ignored.
  void Remove(const CUrl* url);

  StringPool* Pool() const { return pool_; }
  size_t Count() const { return count_; }
  size_t BucketCount() const { return heads_.size(); }

 private:
  static uint32_t HashOf(const CUrl& url);
  CUrl** HeadOf(uint32_t hash) { return &heads_[hash & (heads_.size() - 1)]; }
  void Grow();

  std::vector<CUrl*> heads_;
  size_t count_ = 0;
  StringPool* pool_;
};
