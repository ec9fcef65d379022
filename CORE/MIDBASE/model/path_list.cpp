/*
 * Fills a PathList with entries whose texts are interned in its string pool, one at a time through
 * Add or from a file through Read, which hands what it reads to Add.
 */
#include "model/path_list.h"

#include "document/record_file.h"
#include "model/string_pool.h"

namespace {

// The smallest entry in the file: two words of no text and the flag byte.
constexpr uint64_t kSmallestEntry = 4 + 4 + 1;

}  // namespace

std::unique_ptr<PathList> PathList::Create(StringPool* pool) {
  return std::make_unique<PathList>(pool);
}

int PathList::Add(const char* name, const char* path, uint8_t entryFlag) {
  auto entry = std::make_unique<PathListEntry>();
  entry->name = pool->Intern(name);
  entry->path = pool->Intern(path);
  entry->flag = entryFlag;
  lst_AppendRecord(&entries, std::move(entry));
  return 0;
}

int PathList::Read(RecordFile& file) {
  uint32_t count = 0;
  // The count is checked before the loop, so a damaged one cannot drive it: with 20 bytes left, 20
  // / 9 allows 2 entries.
  if (file.ReadDword(&count) != kRfOk || file.ReadByte(&flag) != kRfOk ||
      count > file.BytesLeft() / kSmallestEntry) {
    return -1;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const char* name = pool->ReadString(file);
    const char* path = pool->ReadString(file);
    uint8_t entryFlag = 0;
    if (file.ReadByte(&entryFlag) != kRfOk) return -1;
    // Entries added before a later read fails stay in the list.
    Add(name, path, entryFlag);
  }
  return 0;
}
