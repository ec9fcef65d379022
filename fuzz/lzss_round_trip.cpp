// Codes arbitrary bytes with the LZSS coder and decodes them again: the
// same bytes come back, and a coded body never grows by more than one flag
// byte per eight bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> coded = LzssEncode(data, size);
  if (coded.size() > size + (size + 7) / 8) std::abort();
  if (LzssDecode(coded.data(), coded.size()) != std::vector<uint8_t>(data, data + size)) {
    std::abort();
  }
  return 0;
}
