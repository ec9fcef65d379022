/*
 * Builds record-file bytes in memory, low byte first, and moves them to and from disk through
 * RecordFile. BodyBytes appends and returns itself, so calls chain.
 */
#include "record_bodies.h"

#include <cstdio>

#include "model/string_pool.h"

BodyBytes& BodyBytes::U8(uint8_t v) {
  bytes.push_back(v);
  return *this;
}

BodyBytes& BodyBytes::U16(uint16_t v) {
  // 0x1234 is stored as 34 12.
  for (int i = 0; i < 2; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  return *this;
}

BodyBytes& BodyBytes::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  return *this;
}

BodyBytes& BodyBytes::Raw(const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  return *this;
}

BodyBytes& BodyBytes::InlineText(const std::string& text) {
  // The flag shares the 32-bit word with the length, and no terminator follows the text.
  return U32(StringPool::kInlineText | uint32_t(text.size())).Raw(text);
}

void PatchU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  // at() throws past the end, so a patch never grows the body.
  for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> RecordHeader(uint32_t compressed, uint32_t version, uint32_t magic,
                                  uint32_t reserved) {
  // The stored order differs from the parameter order: magic, compressed, reserved, version.
  return BodyBytes().U32(magic).U32(compressed).U32(reserved).U32(version).bytes;
}

void WriteRecordFile(const std::string& path, const std::vector<uint8_t>& body, uint32_t version) {
  RecordFile file;
  file.version = version;
  // A failed ASSERT leaves only this function; the caller runs on.
  ASSERT_EQ(file.Open(path.c_str(), "w"), kRfOk);
  file.WriteBlock(body.data(), body.size());
  ASSERT_EQ(file.Close(), kRfOk);
}

std::vector<uint8_t> RecordBody(const std::string& path) {
  RecordFile file;
  EXPECT_EQ(file.Open(path.c_str(), "r"), kRfOk);
  std::vector<uint8_t> body(file.BytesLeft());
  // An empty body skips the read, as there is nothing to fetch.
  if (!body.empty()) file.ReadBlock(body.data(), body.size());
  return body;
}

ScratchRecordFile::~ScratchRecordFile() {
  reader_.Close();
  std::remove(path_.c_str());
}

void ScratchRecordFile::Write(const std::function<void(RecordFile&)>& write) {
  RecordFile file;
  ASSERT_EQ(file.Open(path_.c_str(), "w"), kRfOk);
  write(file);
  ASSERT_EQ(file.Close(), kRfOk);
}

RecordFile& ScratchRecordFile::Read() {
  // Later calls continue from the reader's current position, so write the file before the first
  // call.
  if (!reader_.IsOpen()) {
    EXPECT_EQ(reader_.Open(path_.c_str(), "r"), kRfOk);
  }
  return reader_;
}
