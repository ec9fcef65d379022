// Decodes arbitrary bytes as an LZSS body: the output stays within what the
// input can code, and reads the same through a compressed record file.
// (Coding back and forth is the round-trip target's.)
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/lzss.h"
#include "document/record_file.h"

namespace {

// A folder of this run for the record file, removed at exit.
struct Folder {
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lzss-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder folder;
  const std::vector<uint8_t> plain = LzssDecode(data, size);
  Check(plain.size() * 17 <= size * 144);  // 8 matches of 18 bytes per 17 bytes

  const std::string path = folder.path + "/body.vtl";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  Check(out != nullptr);
  const uint8_t header[16] = {'Q', 'O', 'L', 'D', 1};
  std::fwrite(header, 1, sizeof header, out);
  if (size) std::fwrite(data, 1, size, out);
  Check(std::fclose(out) == 0);

  RecordFile file;
  Check(file.Open(path.c_str(), "R") == kRfOk);
  Check(file.BytesLeft() == plain.size());
  std::vector<uint8_t> read(plain.size());
  Check(file.ReadBlock(read.data(), read.size()) == kRfOk && read == plain);
  uint8_t extra = 0;
  Check(file.ReadByte(&extra) == kRfShortRead);
  Check(file.Close() == kRfOk);
  return 0;
}
