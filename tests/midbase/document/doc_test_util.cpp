/*
 * Builds record bodies through chained BodyBytes calls, stores them as record files through
 * RecordFile, and reads or writes whole files as plain bytes.
 */
#include "doc_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

BodyBytes& BodyBytes::U8(uint8_t v) {
  bytes.push_back(v);
  return *this;
}

BodyBytes& BodyBytes::U32(uint32_t v) {
  // Lowest byte first: 0xC0FFEE is stored as EE FF C0 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
  return *this;
}

BodyBytes& BodyBytes::Raw(const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  return *this;
}

void WriteRecordFile(const std::string& path, const std::vector<uint8_t>& body,
                     uint32_t version) {
  RecordFile file;
  file.version = version;
  // A failed ASSERT leaves only this function; the calling test runs on unless it checks for the
  // failure.
  ASSERT_EQ(file.Open(path.c_str(), "w"), kRfOk);
  file.WriteBlock(body.data(), body.size());
  ASSERT_EQ(file.Close(), kRfOk);
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
