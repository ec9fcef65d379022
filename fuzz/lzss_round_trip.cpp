// Codes arbitrary bytes with the LZSS coder and decodes them again, with the
// coder's own decoder and with a plain one written as the classic decoder
// was published: the same bytes come back from both, and a coded body never
// grows by more than one flag byte per eight bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/lzss.h"
#include "lzss_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> plain(data, data + size);
  const std::vector<uint8_t> coded = LzssEncode(data, size);
  if (coded.size() > size + (size + 7) / 8) std::abort();
  if (LzssDecode(coded.data(), coded.size()) != plain) std::abort();
  if (ReferenceDecode(coded) != plain) std::abort();
  return 0;
}
