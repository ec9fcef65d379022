#include "url/url_text.h"

#include <cstring>

#include "document/record_file.h"
#include "model/string_pool.h"

namespace {

int WriteInline(RecordFile& file, const char* text) {
  const size_t length = std::strlen(text);
  const int result = file.WriteDword(uint32_t(StringPool::kInlineText | length));
  return result || !length ? result : file.WriteBlock(text, length);
}

// The text a reference word names in pool: chunk index << 16 | offset. None
// when the pool has no such place.
const char* Referenced(const StringPool& pool, uint32_t word) {
  const uint32_t chunk = word >> 16;
  const uint32_t offset = word & 0xFFFF;
  if (chunk >= pool.ChunkCount() || offset >= pool.ChunkUsed(chunk)) return nullptr;
  const char* start = pool.ChunkText(chunk) + offset;
  return std::memchr(start, 0, pool.ChunkUsed(chunk) - offset) ? start : nullptr;
}

// Reads one text word and what follows it. A text written in full comes in
// `full`; a reference comes back as the word for the caller to look up.
int ReadWord(RecordFile& file, uint32_t& word, UrlPart& full) {
  word = 0;
  full.reset();
  int result = file.ReadDword(&word);
  if (result || !(word & StringPool::kInlineText)) return result;
  const uint32_t length = word & ~StringPool::kInlineText;
  if (length > file.BytesLeft()) return kRfShortRead;
  std::string text(length, '\0');
  result = length ? file.ReadBlock(text.data(), length) : kRfOk;
  // A text ends at its first NUL, as it does in memory.
  text.resize(std::strlen(text.c_str()));
  full = std::move(text);
  return result;
}

}  // namespace

void UrlText::Set(StringPool* pool, const UrlPart& value) {
  if (!value) {
    SetPooled(nullptr);
  } else if (pool) {
    SetPooled(pool->Intern(value->c_str()));
  } else {
    own_ = std::make_unique<char[]>(value->size() + 1);
    std::memcpy(own_.get(), value->c_str(), value->size() + 1);
    text_ = own_.get();
  }
}

int UrlText::Write(RecordFile& file, StringPool* pool) const {
  if (!text_) return file.WriteDword(uint32_t{0});
  if (!*text_ || !pool) return WriteInline(file, text_);
  return pool->WriteString(file, text_);
}

int UrlText::Read(RecordFile& file, StringPool* pool) {
  uint32_t word = 0;
  UrlPart full;
  const int result = ReadWord(file, word, full);
  if (result) return result;
  if (full) {
    Set(pool, full);
  } else {
    SetPooled(word && pool ? Referenced(*pool, word) : nullptr);
  }
  return 0;
}

int SkipUrlText(RecordFile& file) {
  uint32_t word = 0;
  UrlPart full;
  return ReadWord(file, word, full);
}
