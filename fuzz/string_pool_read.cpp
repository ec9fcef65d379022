// Reads arbitrary bytes as a map document's string pool followed by texts
// that refer to it, then interns into what was read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "document/record_file.h"
#include "model/path_list.h"
#include "model/string_pool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/fuzz_string_pool_" + std::to_string(::getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  const uint8_t header[16] = {'Q', 'O', 'L', 'D'};
  std::fwrite(header, 1, sizeof header, f);
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  RecordFile file;
  if (file.Open(path.c_str(), "r") != kRfOk) return 0;
  StringPool pool;
  if (pool.Read(file) == 0) {
    for (int i = 0; i < 8; ++i) {
      if (const char* text = pool.ReadString(file)) pool.Intern(std::string(text).c_str());
    }
    auto paths = PathList::Create(&pool);
    paths->Read(file);
    pool.Intern("index.html");
  }
  return 0;
}
