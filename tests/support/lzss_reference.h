#pragma once
// A plain LZSS decoder, written as the classic 1989 coder's decoder was
// published, for tests and fuzz targets to read the engine's coded bodies
// back with a decoder that is not the engine's own.
#include <cstddef>
#include <cstdint>
#include <vector>

// The classic decoder as it was published, over a plain ring.
inline std::vector<uint8_t> ReferenceDecode(const std::vector<uint8_t>& coded) {
  constexpr int N = 4096, F = 18, THRESHOLD = 2;
  std::vector<unsigned char> text(N, 0);
  for (int i = 0; i < N - F; ++i) text[size_t(i)] = ' ';
  std::vector<uint8_t> out;
  size_t next = 0;
  int r = N - F;
  unsigned flags = 0;
  for (;;) {
    if (((flags >>= 1) & 256) == 0) {
      if (next >= coded.size()) break;
      flags = coded[next++] | 0xFF00u;
    }
    if (flags & 1) {
      if (next >= coded.size()) break;
      const unsigned char c = coded[next++];
      out.push_back(c);
      text[size_t(r++)] = c;
      r &= N - 1;
    } else {
      if (next + 1 >= coded.size()) break;
      int i = coded[next++];
      int j = coded[next++];
      i |= (j & 0xF0) << 4;
      j = (j & 0x0F) + THRESHOLD;
      for (int k = 0; k <= j; ++k) {
        const unsigned char c = text[size_t((i + k) & (N - 1))];
        out.push_back(c);
        text[size_t(r++)] = c;
        r &= N - 1;
      }
    }
  }
  return out;
}
