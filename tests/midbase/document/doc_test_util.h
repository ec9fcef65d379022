#pragma once
// Helpers of the document tests: record files holding given body bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "document/record_file.h"
#include "scratch_folder.h"

// Body bytes built little-endian, as a document holds them.
struct BodyBytes {
  std::vector<uint8_t> bytes;
  BodyBytes& U8(uint8_t v);
  BodyBytes& U32(uint32_t v);
  BodyBytes& Raw(const std::string& text);
  template <class Bytes>
  BodyBytes& Block(const Bytes& data) {
    for (uint8_t b : data) bytes.push_back(b);
    return *this;
  }
};

// Writes a plain record file with the given body and version.
void WriteRecordFile(const std::string& path, const std::vector<uint8_t>& body,
                     uint32_t version = 0);
std::vector<uint8_t> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
