#pragma once
// Record files for the model's tests: written through RecordFile, or built
// byte by byte behind a plain header to give a reader damaged forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/record_file.h"

class ScratchRecordFile {
 public:
  explicit ScratchRecordFile(const std::string& name)
      : path_(::testing::TempDir() + "model_" + name + "_" + std::to_string(::getpid()) +
              ".qold") {}
  ~ScratchRecordFile() { std::remove(path_.c_str()); }

  // Writes a body through `write`.
  void Write(const std::function<void(RecordFile&)>& write) {
    RecordFile file;
    ASSERT_EQ(file.Open(path_.c_str(), "w"), kRfOk);
    write(file);
    ASSERT_EQ(file.Close(), kRfOk);
  }

  // Writes a plain header and `body` as it stands.
  void WriteBody(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes = {'Q', 'O', 'L', 'D', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), body.begin(), body.end());
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // Opens the file for reading.
  RecordFile& Read() {
    EXPECT_EQ(reader_.Open(path_.c_str(), "r"), kRfOk);
    return reader_;
  }

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  RecordFile reader_;
};

// Little-endian fields of a body built by hand.
inline void PutU32(std::vector<uint8_t>& body, uint32_t v) {
  for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutBytes(std::vector<uint8_t>& body, const std::vector<uint8_t>& bytes) {
  body.insert(body.end(), bytes.begin(), bytes.end());
}
