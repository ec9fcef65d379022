#include "document/record_file.h"

#include <cstring>

namespace {

void PutLe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

uint32_t GetLe32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
         (uint32_t(p[3]) << 24);
}

}  // namespace

RecordFile::RecordFile() { Reset(); }

RecordFile::~RecordFile() { Close(); }

void RecordFile::Reset() {
  mode_ = 0;
  main_.reset();
  temp_.reset();
  current_ = nullptr;
  reserved = 0;
  version = 0;
  compressOnWrite = 0;
  compressed = 0;
  bodySize_ = 0;
  bodyRead_ = 0;
}

int RecordFile::Open(const char* path, const char* mode, uint32_t magic) {
  if (!path || !*path || !mode) return kRfBadArgument;
  if (IsOpen()) return kRfAlreadyOpen;
  char m = 0;
  if (std::strcmp(mode, "r") == 0 || std::strcmp(mode, "R") == 0) m = 'r';
  if (std::strcmp(mode, "w") == 0 || std::strcmp(mode, "W") == 0) m = 'w';
  if (!m) return kRfBadArgument;
  path_ = path;
  magic_ = magic;
  mode_ = m;

  if (m == 'r') {
    main_.reset(std::fopen(path, "rb"));
    if (!main_) return kRfCannotOpen;
    current_ = main_.get();
    uint8_t head[16];
    if (std::fread(head, 1, sizeof head, main_.get()) != sizeof head ||
        GetLe32(head) != magic) {
      return kRfBadHeader;
    }
    compressed = GetLe32(head + 4) == 1 ? 1 : 0;
    compressOnWrite = compressed;
    reserved = GetLe32(head + 8);
    version = GetLe32(head + 12);
    if (std::fseek(main_.get(), 0, SEEK_END) == 0) {
      const long end = std::ftell(main_.get());
      bodySize_ = end > 16 ? uint64_t(end - 16) : 0;
      std::fseek(main_.get(), 16, SEEK_SET);
    }
    if (compressed) return kRfCannotOpen;  // compressed bodies: not yet
    return kRfOk;
  }

  if (compressOnWrite) return kRfCannotOpen;  // compressed bodies: not yet
  main_.reset(std::fopen(path, "wb"));
  if (!main_) return kRfCannotOpen;
  current_ = main_.get();
  uint8_t head[16];
  PutLe32(head, magic);
  PutLe32(head + 4, 0);
  PutLe32(head + 8, reserved);
  PutLe32(head + 12, version);
  std::fwrite(head, 1, sizeof head, main_.get());
  return kRfOk;
}

int RecordFile::Close() {
  if (!IsOpen()) return kRfNotOpen;
  int result = kRfOk;
  if (main_ && std::fclose(main_.release()) != 0) result = -1;
  Reset();
  return result;
}

uint64_t RecordFile::BytesLeft() const {
  if (mode_ != 'r' || !current_) return 0;
  return bodyRead_ < bodySize_ ? bodySize_ - bodyRead_ : 0;
}

int RecordFile::ReadBlock(void* out, size_t length) {
  if (!current_) return kRfNoStream;
  if (length == 0) return kRfOk;
  const size_t got = std::fread(out, 1, length, current_);
  bodyRead_ += got;
  return got == length ? kRfOk : kRfShortRead;
}

int RecordFile::ReadByte(uint8_t* out) {
  uint8_t b;
  const int r = ReadBlock(&b, 1);
  if (r == kRfOk) *out = b;
  return r;
}

int RecordFile::ReadWord(uint16_t* out) {
  uint8_t b[2];
  const int r = ReadBlock(b, 2);
  if (r == kRfOk) *out = uint16_t(b[0] | (b[1] << 8));
  return r;
}

int RecordFile::ReadDword(uint32_t* out) {
  uint8_t b[4];
  const int r = ReadBlock(b, 4);
  if (r == kRfOk) *out = GetLe32(b);
  return r;
}

int RecordFile::ReadDword(int32_t* out) {
  uint32_t v;
  const int r = ReadDword(&v);
  if (r == kRfOk) *out = static_cast<int32_t>(v);
  return r;
}

int RecordFile::WriteBlock(const void* data, size_t length) {
  if (!current_) return kRfNoStream;
  if (length) std::fwrite(data, 1, length, current_);
  return kRfOk;
}

int RecordFile::WriteByte(uint8_t value) { return WriteBlock(&value, 1); }

int RecordFile::WriteWord(uint16_t value) {
  const uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
  return WriteBlock(b, 2);
}

int RecordFile::WriteDword(uint32_t value) {
  uint8_t b[4];
  PutLe32(b, value);
  return WriteBlock(b, 4);
}
