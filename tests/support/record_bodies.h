#pragma once
// Record-file bodies for tests: built byte by byte, little-endian as
// documents hold them; written behind a plain header or through a record
// file; read back as a reader sees them. Scratch files go to ScratchPath.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/record_file.h"
#include "scratch_folder.h"

struct BodyBytes {
  std::vector<uint8_t> bytes;
  BodyBytes& U8(uint8_t v);
  BodyBytes& U16(uint16_t v);
  BodyBytes& U32(uint32_t v);
  BodyBytes& Raw(const std::string& text);
  // A text in full, in the pool-text encoding.
  BodyBytes& InlineText(const std::string& text);
  template <class Bytes>
  BodyBytes& Block(const Bytes& data) {
    for (uint8_t b : data) bytes.push_back(b);
    return *this;
  }
};

// Overwrites the four bytes at `at` with `value`, little-endian.
void PatchU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

// The 16-byte header of a record file.
std::vector<uint8_t> RecordHeader(uint32_t compressed, uint32_t version,
                                  uint32_t magic = kRecordMagic, uint32_t reserved = 0);

// Writes a plain record file with the given body and version.
void WriteRecordFile(const std::string& path, const std::vector<uint8_t>& body,
                     uint32_t version = 0);
// The body a reader of the record file at `path` sees (decoded when it is
// stored compressed).
std::vector<uint8_t> RecordBody(const std::string& path);

// A record file of its own for one test: written through RecordFile or as
// a plain header and given body bytes, then opened for reading.
class ScratchRecordFile {
 public:
  explicit ScratchRecordFile(const std::string& name) : path_(ScratchPath(name + ".qold")) {}
  ~ScratchRecordFile();

  void Write(const std::function<void(RecordFile&)>& write);
  void WriteBody(const std::vector<uint8_t>& body) { WriteRecordFile(path_, body); }
  // Opens the file for reading (the same reader every time).
  RecordFile& Read();
  // The body as a reader sees it.
  std::vector<uint8_t> Body() const { return RecordBody(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  RecordFile reader_;
};

// A filter's or label set's body: what Save writes, and what Load makes of
// given bytes.
template <class T>
std::vector<uint8_t> BodyOf(const T& set) {
  ScratchRecordFile scratch("body-out");
  scratch.Write([&](RecordFile& file) { set.Save(file); });
  return scratch.Body();
}

template <class T>
int LoadBody(T& set, const std::vector<uint8_t>& body) {
  ScratchRecordFile scratch("body-in");
  scratch.WriteBody(body);
  return set.Load(scratch.Read());
}
