/*
 * Stores texts in chunks, or in blocks of their own when too long, and uses the address of the
 * stored copy as the text's identity. Two lookups support this: areas_ leads from an address to
 * the chunk or block around it, index_ from a text's bytes to its first stored copy. Intern asks
 * Find first and appends only when that fails. In a file an address becomes chunk index and
 * offset, so the pool must be read back before the references into it can be resolved.
 */
#include "model/string_pool.h"

#include <cstring>
#include <iterator>

#include "document/record_file.h"

namespace {

// Compared as integers, because < on pointers into different allocations has no specified result.
uintptr_t AddressOf(const char* p) { return reinterpret_cast<uintptr_t>(p); }

uint16_t GetLe16(const char* p) {
  // The step through uint8_t keeps bytes from 0x80 up from being sign-extended into the high byte.
  return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) |
                               (static_cast<uint8_t>(p[1]) << 8));
}

void PutLe16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}

}  // namespace

StringPool::StringPool() { Init(); }

StringPool::~StringPool() = default;

void StringPool::Init() {
  Free();
  reserved_ = 0;
  stringCount_ = 0;
  AddChunk("");
}

void StringPool::Free() {
  index_.clear();
  areas_.clear();
  chunks_.clear();
  longBlocks_.clear();
}

const char* StringPool::AddChunk(const char* text) {
  // Each chunk is its own heap object, so growth of chunks_ moves only the pointers and the
  // addresses handed out stay valid.
  chunks_.push_back(std::make_unique<Chunk>());
  const auto index = static_cast<uint32_t>(chunks_.size() - 1);
  Chunk& chunk = *chunks_.back();
  // The inclusive end is offset 4095; the guard NUL after it lies outside the area.
  areas_[AddressOf(chunk.text)] = {AddressOf(chunk.text) + kChunkText - 1, index, chunk.text};
  if (!text) return nullptr;
  const size_t length = std::strlen(text);
  if (length > kLongestChunkText) return AddLongBlock(text, length);
  return AddToChunk(chunk, text, length);
}

const char* StringPool::AddToChunk(Chunk& chunk, const char* text, size_t length) {
  // The caller must have made sure that the record fits, as nothing is checked here. After the
  // empty text used is 4; adding "abc" puts its length at 4, its bytes at 6 and its NUL at 9, and
  // used becomes 10.
  chunk.used += chunk.used & 1;  // a damaged file may leave an odd length
  chunk.used += 2;
  char* stored = chunk.text + chunk.used;
  PutLe16(stored - 2, static_cast<uint16_t>(length));
  std::memcpy(stored, text, length + 1);
  chunk.used += static_cast<uint32_t>(1 + length + ((1 + length) & 1));
  index_.emplace(stored, length);
  return stored;
}

const char* StringPool::AddLongBlock(const char* text, size_t length) {
  auto block = std::make_unique<char[]>(length + 1);
  std::memcpy(block.get(), text, length + 1);
  const char* stored = block.get();
  longBlocks_.push_back(std::move(block));
  // The area runs up to and including the NUL at start + length.
  areas_[AddressOf(stored)] = {AddressOf(stored) + length, kLongBlock, stored};
  index_.emplace(stored, length);
  return stored;
}

const StringPool::Area* StringPool::AreaOf(const char* address) const {
  const uintptr_t at = AddressOf(address);
  // Areas do not overlap, so only the last one starting at or before the address can contain it;
  // upper_bound finds the one after that.
  auto it = areas_.upper_bound(at);
  if (it == areas_.begin()) return nullptr;
  --it;
  return at <= it->second.last ? &it->second : nullptr;
}

const char* StringPool::Find(const char* text, uint32_t* chunk, uint32_t* offset) const {
  if (!text) return nullptr;
  const char* found = text;
  if (!*text) {
    if (chunks_.empty()) return nullptr;
    // The empty text is identified by the chunk's first byte, offset 0 and not 2: the low byte of
    // its zero length word already serves as the NUL.
    found = chunks_.front()->text;
  } else if (!AreaOf(text)) {
    auto it = index_.find(std::string_view(text));
    if (it == index_.end()) return nullptr;
    found = it->data();
  }
  if (const Area* area = AreaOf(found)) {
    if (chunk) *chunk = area->chunk;
    if (offset) *offset = static_cast<uint32_t>(AddressOf(found) - AddressOf(area->start));
  }
  return found;
}

const char* StringPool::Intern(const char* text) {
  if (!text) return nullptr;
  uint32_t chunk = 0;
  if (const char* found = Find(text, &chunk)) {
    // A long text counts as added each time it is interned from a copy.
    if (chunk == kLongBlock && found != text) ++stringCount_;
    return found;
  }
  return AddString(text);
}

const char* StringPool::AddString(const char* text) {
  const size_t length = std::strlen(text);
  const char* stored = nullptr;
  if (length > kLongestChunkText) {
    stored = AddLongBlock(text, length);
  } else if (!chunks_.empty() && 1 + length + chunks_.back()->used + 2 < kChunkText - 2) {
    // The bound is stricter than the chunk's real end, which leaves room for both pad bytes. With
    // used at 4, a length of 4086 fits (4093 < 4094) and 4087 goes to a new chunk.
    stored = AddToChunk(*chunks_.back(), text, length);
  } else {
    stored = AddChunk(text);
  }
  ++stringCount_;
  return stored;
}

int StringPool::ReplaceField(const char** field, const char* text) {
  // Release frees nothing, so `text` may be the field's own old value. A null `text` clears the
  // field and returns -1.
  Release(*field);
  *field = Intern(text);
  return *field ? 0 : -1;
}

int StringPool::WriteString(RecordFile& file, const char* text) const {
  if (!text) return file.WriteDword(uint32_t{0});
  const Area* area = AreaOf(text);
  // The limit keeps bit 31 clear in a reference: chunk 2, offset 6 gives 0x20006. Long blocks
  // carry kLongBlock and so fail this test, as do texts outside the pool.
  if (area && area->chunk < kFirstUnreferencedChunk) {
    const uintptr_t offset = AddressOf(text) - AddressOf(area->start);
    return file.WriteDword(area->chunk << 16 | static_cast<uint32_t>(offset));
  }
  const size_t length = std::strlen(text);
  const int result = file.WriteDword(kInlineText | static_cast<uint32_t>(length));
  return result ? result : file.WriteBlock(text, length);
}

namespace {

// Reads the word of a text and, for a text written in full, its bytes into a
// new NUL-terminated buffer. `word` is 0 when nothing could be read.
std::unique_ptr<char[]> ReadWordAndText(RecordFile& file, uint32_t* word) {
  *word = 0;
  uint32_t read = 0;
  if (file.ReadDword(&read) != kRfOk) return nullptr;
  *word = read;
  if (!(read & StringPool::kInlineText)) return nullptr;
  const uint32_t length = read & ~StringPool::kInlineText;
  // Checked before allocating, so that a damaged length cannot request up to 2 GB.
  if (length > file.BytesLeft()) {
    *word = 0;
    return nullptr;
  }
  // make_unique zeroes the array, which supplies the NUL that the file does not hold.
  auto text = std::make_unique<char[]>(size_t{length} + 1);
  if (file.ReadBlock(text.get(), length) != kRfOk) {
    *word = 0;
    return nullptr;
  }
  return text;
}

}  // namespace

const char* StringPool::ReadString(RecordFile& file) {
  uint32_t word = 0;
  std::unique_ptr<char[]> text = ReadWordAndText(file, &word);
  if (word == 0) return nullptr;
  // Intern works on NUL-terminated text, so a text with a NUL inside is kept only up to there.
  if (word & kInlineText) return Intern(text.get());
  const uint32_t index = word >> 16;
  const uint32_t offset = word & 0xFFFF;
  if (index >= chunks_.size()) return nullptr;
  const Chunk& chunk = *chunks_[index];
  if (offset >= chunk.used) return nullptr;
  const char* start = chunk.text + offset;
  if (!std::memchr(start, 0, chunk.used - offset)) return nullptr;
  return start;
}

std::unique_ptr<char[]> StringPool::ReadUnpooledString(RecordFile& file) {
  uint32_t word = 0;
  return ReadWordAndText(file, &word);
}

int StringPool::Write(RecordFile& file) const {
  int result = file.WriteDword(reserved_);
  if (!result) result = file.WriteDword(stringCount_);
  if (!result) result = file.WriteDword(ChunkCount());
  for (const auto& chunk : chunks_) {
    if (!result) result = file.WriteDword(chunk->used);
    if (!result) result = file.WriteBlock(chunk->text, chunk->used);
  }
  return result;
}

int StringPool::Read(RecordFile& file) {
  Init();
  uint32_t reserved = 0, strings = 0, count = 0;
  bool good = file.ReadDword(&reserved) == kRfOk && file.ReadDword(&strings) == kRfOk &&
              file.ReadDword(&count) == kRfOk && count <= file.BytesLeft() / 4;
  // Each chunk takes at least its 4-byte used length, hence the limit on count above. Init has
  // already made chunk 0, which is overwritten in place; AddChunk() enters the later ones in
  // areas_.
  for (uint32_t i = 0; good && i < count; ++i) {
    if (i > 0) AddChunk();
    Chunk& chunk = *chunks_.back();
    uint32_t used = 0;
    good = file.ReadDword(&used) == kRfOk && used <= kChunkText && used <= file.BytesLeft() &&
           file.ReadBlock(chunk.text, used) == kRfOk;
    chunk.used = used;
  }
  const Chunk& first = *chunks_.front();
  if (good && count > 0) {
    // Find returns the start of this chunk for the empty text, so a zero length word and a NUL
    // must be there.
    good = first.used >= 3 && first.text[0] == 0 && first.text[1] == 0 && first.text[2] == 0;
  }
  if (!good) {
    Init();
    return -1;
  }
  reserved_ = reserved;
  stringCount_ = strings;
  // The chunks were filled without indexing. Rebuilding in chunk order lets the earliest of equal
  // texts win, since emplace keeps an existing entry.
  index_.clear();
  for (uint32_t i = 0; i < ChunkCount(); ++i) IndexChunk(i);
  return 0;
}

// Enters the chunk's well-formed records into the index, walking them as a
// scan would: from offset 0, each record at an even offset, while the record
// with its NUL lies within the used length.
void StringPool::IndexChunk(uint32_t index) {
  const Chunk& chunk = *chunks_[index];
  uint32_t offset = 0;
  while (offset < chunk.used) {
    offset += offset & 1;
    if (offset + 2 > chunk.used) break;
    const uint32_t length = GetLe16(chunk.text + offset);
    const uint32_t start = offset + 2;
    if (start + length + 1 > chunk.used) break;
    // A record without its NUL is left out, but the walk goes on behind it; one that overruns the
    // used length ends the walk.
    if (chunk.text[start + length] == 0) index_.emplace(chunk.text + start, length);
    offset = start + length + 1;
  }
}
