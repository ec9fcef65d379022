#pragma once
// A list of named paths whose texts live in a string pool: the gateway
// directories of a map ("cgi-bin" and its path) and the two further lists of
// a server record.
#include <cstdint>
#include <memory>

#include "model/lists.h"

class RecordFile;
class StringPool;

struct PathListEntry {
  PathListEntry* prev = nullptr;
  PathListEntry* next = nullptr;
  const char* name = nullptr;  // pooled
  const char* path = nullptr;  // pooled
  uint8_t flag = 0;
};

struct PathList {
  lst_List<PathListEntry> entries;
  StringPool* pool;
  uint8_t flag = 0;  // set only by Read

  explicit PathList(StringPool* textPool) : pool(textPool) {}

  // A new empty list whose texts go to `pool`.
  static std::unique_ptr<PathList> Create(StringPool* pool);
  // Appends an entry with `name` and `path` interned in the list's pool.
  // Returns 0.
  int Add(const char* name, const char* path, uint8_t entryFlag);
  // Reads the file form (u32 entry count, the list's flag byte, then per
  // entry name and path as pool texts and a flag byte) and adds each entry.
  // Returns 0, or -1 when the count goes beyond the bytes left in the file
  // or the file ends early.
  int Read(RecordFile& file);
};
