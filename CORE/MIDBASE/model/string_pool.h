#pragma once
// The string pool: every text of a map (and of its server record) is kept
// once, in 4096-byte chunks, and identified by the address of its first
// character. Texts are never freed one by one; they all go with the pool.
//
// A chunk's text area holds records: an unsigned 16-bit little-endian length,
// the text, a NUL, and a pad byte when 1 + length is odd, so that every record
// starts at an even offset. The first record of the first chunk is the empty
// text. A text too long for a chunk gets a block of its own, owned by the pool
// and never written as part of the pool.
//
// In a record file a pooled text is one 32-bit word: 0 for no text; bit 31 set
// with the length in the low bits, followed by the bytes (a text written in
// full); otherwise chunk index << 16 | offset of a text in the pool written
// earlier in the same file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

class RecordFile;

class StringPool {
 public:
  static constexpr uint32_t kChunkText = 4096;
  // The longest text a chunk can hold: length word, text and NUL in 4096 bytes.
  static constexpr uint32_t kLongestChunkText = kChunkText - 3;
  // The chunk index that Find reports for a text in a block of its own.
  static constexpr uint32_t kLongBlock = 0xFFFFFFFFu;
  // The bit of a text word that says the text follows in full, its length in
  // the other bits.
  static constexpr uint32_t kInlineText = 0x80000000u;
  // Reference words carry the chunk index in bits 16-30, so texts of chunks
  // from this index on are always written in full.
  static constexpr uint32_t kFirstUnreferencedChunk = 0x8000;

  StringPool();  // initialised: one chunk holding the empty text
  StringPool(const StringPool&) = delete;
  StringPool& operator=(const StringPool&) = delete;
  ~StringPool();

  // Frees everything and starts again with one chunk holding the empty text.
  void Init();
  // Frees every chunk and block: every pooled address becomes invalid.
  void Free();
  // Appends a new zeroed chunk; when `text` is given it is stored there (in a
  // block of its own when it is too long for a chunk) and its pooled address
  // returned, else null. The string count is left as it is.
  const char* AddChunk(const char* text = nullptr);
  // The pooled address of `text`: the text itself when its address lies in
  // the pool, else the first stored equal text. Null when there is none. The
  // chunk index (kLongBlock for a block of its own) and the offset of the
  // text from the chunk's text start go to the outputs when given.
  const char* Find(const char* text, uint32_t* chunk = nullptr,
                   uint32_t* offset = nullptr) const;
  // Find, or else a new copy by AddString. Null for a null text.
  const char* Intern(const char* text);
  // Stores a new copy of `text` (in the last chunk when it fits, else in a new
  // one) and returns its address; adds 1 to the string count.
  const char* AddString(const char* text);
  // Pooled texts are never freed one by one.
  void Release(const char*) {}
  // Stores Intern(text) in *field. Returns 0, or -1 when that is null.
  int ReplaceField(const char** field, const char* text);

  // One text in the word form above. Texts in a chunk with an index below
  // 32768 are written as references, every other text in full.
  int WriteString(RecordFile& file, const char* text) const;
  // Reads one text in the word form: a text written in full is interned; a
  // reference gives the text at that place of this pool, or null when there
  // is no such chunk, the offset is not below the chunk's used length or no
  // NUL follows before it. Null also for a damaged word.
  const char* ReadString(RecordFile& file);
  // Reads one text without a pool: a text written in full comes back as a
  // heap copy; a reference, no text or a damaged word gives null.
  static std::unique_ptr<char[]> ReadUnpooledString(RecordFile& file);

  // The whole pool: reserved word, string count, chunk count, then per chunk
  // its used length and that many bytes of its text area.
  int Write(RecordFile& file) const;
  // Reads the whole-pool form into this pool, which starts again from Init.
  // Returns 0, or -1 (the pool is then as after Init) when the form is
  // damaged: a count or length beyond the bytes left in the file, a used
  // length above 4096, or a first chunk that does not begin with the empty
  // record.
  int Read(RecordFile& file);

  uint32_t Reserved() const { return reserved_; }  // carried only by the file form
  uint32_t StringCount() const { return stringCount_; }
  uint32_t ChunkCount() const { return static_cast<uint32_t>(chunks_.size()); }
  uint32_t ChunkUsed(uint32_t chunk) const { return chunks_.at(chunk)->used; }
  const char* ChunkText(uint32_t chunk) const { return chunks_.at(chunk)->text; }

 private:
  struct Chunk {
    uint32_t used = 0;
    char text[kChunkText + 1] = {};  // the text area and a guard NUL
  };
  struct Area {
    uintptr_t last;  // the last address of the area, inclusive
    uint32_t chunk;  // kLongBlock for a block of its own
    const char* start;
  };

  const char* AddToChunk(Chunk& chunk, const char* text, size_t length);
  const char* AddLongBlock(const char* text, size_t length);
  const Area* AreaOf(const char* address) const;
  void IndexChunk(uint32_t index);

  uint32_t reserved_ = 0;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<std::unique_ptr<char[]>> longBlocks_;
  uint32_t stringCount_ = 0;
  // The stored texts (viewing the pool's own bytes), the first stored of
  // equal texts winning, so that interning gives what a scan in chunk order
  // would give, in constant time.
  std::unordered_set<std::string_view> index_;
  // Chunks and blocks by the address of their first byte.
  std::map<uintptr_t, Area> areas_;
};
