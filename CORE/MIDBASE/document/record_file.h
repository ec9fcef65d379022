#pragma once
// The one binary container of the system: a 16-byte header (magic "QOLD",
// compressed flag, reserved word, version) and a body of little-endian typed
// fields read and written in a fixed order by the caller. The body may be
// stored LZSS-compressed; callers read and write it the same way either way.
//
// The body of an open file is held in memory: reading takes in (and, when
// compressed, decodes) the whole body at open, so no temporary file is ever
// made for reading, and BytesLeft() is exact. A decoded body is at most
// 144/17 of the file's size (eight two-byte matches of 18 bytes per flag
// byte), so a file cannot claim more memory than that.
//
// Writing is atomic: Open creates a new file beside the target (the path
// followed by six unpredictable characters, created exclusively with mode
// 0600); Close writes the header and the body into it, checking every write,
// gives it the mode the target had (or that a new file gets), flushes it to
// disk and renames it over the target. When any of that fails, Close removes
// the new file, leaves the target as it was and answers kRfFailed. A
// target that is a folder or may not be written is refused at Open, as
// writing over it in place would be.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// "QOLD" read as a little-endian word.
constexpr uint32_t kRecordMagic = 'Q' | ('O' << 8) | ('L' << 16) | (uint32_t('D') << 24);

// Result codes of the record-file layer.
enum RecordFileResult : int {
  kRfOk = 0,
  // Open: an empty path or an unknown mode; Close: the file could not be
  // written, synced or renamed.
  kRfFailed = -1,
  kRfAlreadyOpen = -2,
  kRfCannotOpen = -4,   // a file could not be opened, read or created
  kRfNotOpen = -7,
  kRfBadHeader = -9,    // header missing, short or with another magic
  kRfNoStream = -10,    // typed read or write without a body open that way
  kRfShortRead = -13,
};

class RecordFile {
 public:
  RecordFile();
  // Closes the file as Close() does; an open writer is committed.
  virtual ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // mode: "r"/"R" read, "w"/"W" write, nothing else. Returns 0 or a negative
  // code; a failed open leaves the object closed and leaves nothing behind.
  int Open(const char* path, const char* mode, uint32_t magic = kRecordMagic);
  // Returns 0 or a negative code; the object is closed (reset) afterwards
  // either way and may be opened again.
  int Close();
  // Closes without writing: a writer's new file goes and the target stays
  // as it was.
  void Discard() { Reset(); }
  bool IsOpen() const { return mode_ != 0; }

  // Typed reads: 0, kRfNoStream when not open for reading, kRfShortRead when
  // fewer bytes are left than asked (the rest of the body is then consumed;
  // a scalar destination is left unchanged).
  int ReadByte(uint8_t* out);
  int ReadWord(uint16_t* out);
  int ReadDword(uint32_t* out);
  int ReadDword(int32_t* out);
  int ReadBlock(void* out, size_t length);

  // Typed writes: 0, or kRfNoStream when not open for writing. Failures of
  // the file itself are reported by Close.
  int WriteByte(uint8_t value);
  int WriteWord(uint16_t value);
  int WriteDword(uint32_t value);
  int WriteDword(int32_t value) { return WriteDword(static_cast<uint32_t>(value)); }
  int WriteBlock(const void* data, size_t length);

  // Bytes of the body not yet read (reading only; 0 otherwise). Readers of
  // outside data bound every count and length by it.
  uint64_t BytesLeft() const;

  // Set before opening for writing; hold the header's values after reading
  // (compressOnWrite then equals compressed). Cleared by every close.
  uint32_t version = 0;
  uint32_t reserved = 0;
  uint8_t compressOnWrite = 0;
  uint8_t compressed = 0;

  const std::string& Path() const { return path_; }

 private:
  int OpenForReading();
  int OpenForWriting();
  int Commit();
  void Reset();

  class NewFile;  // the file a writer fills, removed unless renamed

  char mode_ = 0;  // 'r', 'w' or 0 when closed
  std::string path_;
  uint32_t magic_ = kRecordMagic;
  std::unique_ptr<NewFile> newFile_;  // while writing
  std::vector<uint8_t> body_;
  size_t readAt_ = 0;
};
