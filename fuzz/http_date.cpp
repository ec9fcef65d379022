// Date texts from response heads, parsed twice with one object.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fetch/http_date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CHttpDate parser;
  parser.Parse(text);
  parser.Parse(text.substr(size / 2));
  return 0;
}
