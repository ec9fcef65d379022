#pragma once
// The LZSS coder of compressed record-file bodies, in the format of the
// classic 1989 public-domain coder: a 4096-byte ring pre-filled with spaces
// (the first byte written at 4078), matches of 3 to 18 bytes, flag bytes
// over groups of eight items, least significant bit first, bit set =
// literal byte, bit clear = two-byte match item of a 12-bit ring position
// and a 4-bit length - 3.
//
// The decoder is the classic one. The encoder finds its matches through
// hash chains instead of the classic binary trees: its bytes differ from the
// classic coder's, but the classic decoder reads them back to the same
// body, and they are about as short.
//
// Every call starts from a fresh coder state, so equal input always gives
// equal output, and calls may run on several threads at once.
#include <cstdint>
#include <cstdio>
#include <vector>

// Encodes `in` from its current position to its end into `out` when `mode`
// begins with "E" or "e"; any other mode decodes. Decoding ends at the end of
// the input, also inside an item. Returns 0, or -1 when either stream reported
// an error.
int Lzss(std::FILE* out, std::FILE* in, const char* mode);

// The same coder from bytes to bytes.
std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size);
std::vector<uint8_t> LzssDecode(const uint8_t* data, size_t size);
