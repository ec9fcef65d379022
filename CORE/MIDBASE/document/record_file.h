#pragma once
// The one binary container of the system: a 16-byte header (magic "QOLD",
// compressed flag, reserved word, version) and a body of little-endian typed
// fields read and written in a fixed order by the caller.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// "QOLD" read as a little-endian word.
constexpr uint32_t kRecordMagic = 'Q' | ('O' << 8) | ('L' << 16) | (uint32_t('D') << 24);

// Result codes of the record-file layer.
enum RecordFileResult : int {
  kRfOk = 0,
  kRfBadArgument = -1,
  kRfAlreadyOpen = -2,
  kRfCannotOpen = -4,
  kRfNotOpen = -7,
  kRfBadHeader = -9,
  kRfNoStream = -10,
  kRfShortRead = -13,
};

class RecordFile {
 public:
  RecordFile();
  virtual ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // mode: "r"/"R" read, "w"/"W" write. Returns 0 or a negative code.
  int Open(const char* path, const char* mode, uint32_t magic = kRecordMagic);
  int Close();
  bool IsOpen() const { return current_ != nullptr; }

  int ReadByte(uint8_t* out);
  int ReadWord(uint16_t* out);
  int ReadDword(uint32_t* out);
  int ReadDword(int32_t* out);
  int ReadBlock(void* out, size_t length);

  int WriteByte(uint8_t value);
  int WriteWord(uint16_t value);
  int WriteDword(uint32_t value);
  int WriteDword(int32_t value) { return WriteDword(static_cast<uint32_t>(value)); }
  int WriteBlock(const void* data, size_t length);

  // Bytes of the body not yet read (reading only; 0 otherwise). Readers of
  // outside data bound every count and length by it.
  uint64_t BytesLeft() const;

  // Set before opening for writing; hold the header's values after reading.
  uint32_t version = 0;
  uint32_t reserved = 0;
  uint8_t compressOnWrite = 0;
  uint8_t compressed = 0;

  const std::string& Path() const { return path_; }

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

  void Reset();

  char mode_ = 0;  // 'r', 'w' or 0 when closed
  std::string path_;
  std::string tempPath_;
  uint32_t magic_ = kRecordMagic;
  FilePtr main_;
  FilePtr temp_;
  std::FILE* current_ = nullptr;
  uint64_t bodySize_ = 0;
  uint64_t bodyRead_ = 0;
};
