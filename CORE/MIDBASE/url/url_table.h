#pragma once
// The URL table of a map (or of a server record): every address registered
// once, so that one address is one URL record per map and URL records can
// be compared by pointer. The table holds its URLs without owning them; the
// texts of its URLs live in its creator's string pool.
#include <array>
#include <cstddef>
#include <vector>

class CUrl;
class StringPool;

class CUrlTable {
 public:
  static constexpr size_t kBucketCount = 1024;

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

 private:
  static size_t BucketOf(const CUrl& url);

  std::array<std::vector<CUrl*>, kBucketCount> buckets_;
  StringPool* pool_;
};
