// Response heads from a server, in blocks of any size, through the capture.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fetch/header_capture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the block size, so splits of every kind occur.
  const std::size_t blockSize = 1 + data[0] % 64;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  HeaderInfo record;
  while (!rest.empty()) {
    const std::string_view block = rest.substr(0, blockSize);
    rest.remove_prefix(block.size());
    HeaderCaptureCallback(record, block);
  }
  return 0;
}
