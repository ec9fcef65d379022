#include "document/lzss.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kRingSize = 4096;   // N
constexpr int kLookAhead = 18;    // F
constexpr int kThreshold = 2;     // longest match still coded as literals
constexpr int kRingMask = kRingSize - 1;

// The ring and its position of one decoding: spaces before the first
// write position, zeros after it, as in a fresh run of the classic coder.
class LzssDecoder {
 public:
  LzssDecoder() { std::fill(ring_.begin(), ring_.begin() + kRingSize - kLookAhead, uint8_t(' ')); }

  template <class Source, class Sink>
  void Decode(Source& in, Sink& out);

 private:
  std::array<uint8_t, kRingSize> ring_{};
};

template <class Source, class Sink>
void LzssDecoder::Decode(Source& in, Sink& out) {
  int r = kRingSize - kLookAhead;
  unsigned flags = 0;
  for (;;) {
    flags >>= 1;
    if ((flags & 0x100) == 0) {
      const int c = in.Get();
      if (c < 0) break;
      flags = unsigned(c) | 0xFF00;
    }
    if (flags & 1) {
      const int c = in.Get();
      if (c < 0) break;
      out.Put(uint8_t(c));
      ring_[size_t(r)] = uint8_t(c);
      r = (r + 1) & kRingMask;
    } else {
      const int low = in.Get();
      if (low < 0) break;
      const int high = in.Get();
      if (high < 0) break;
      const int position = low | ((high & 0xF0) << 4);
      const int length = (high & 0x0F) + kThreshold + 1;
      for (int k = 0; k < length; ++k) {
        const uint8_t c = ring_[size_t((position + k) & kRingMask)];
        out.Put(c);
        ring_[size_t(r)] = c;
        r = (r + 1) & kRingMask;
      }
    }
  }
}

// The encoder: at each position the longest match (the nearest of equally
// long ones), as the classic coder takes it, found through hash chains of
// the three bytes at each position over the last 4,095 bytes instead of its
// binary trees. The walk of a chain ends at a full match or after 1,024
// candidates, which on a map's body loses next to nothing and bounds the
// work on bytes of very few values. Its output is a stream the classic
// decoder reads back; being deterministic, equal input gives equal output.
//
// The bytes are coded as they stand after a prefix of the 18 spaces that
// the classic coder's ring holds just before its first write position, so
// that a body beginning with spaces matches there as the classic coder
// does; nothing before that prefix is ever referred to.
class LzssEncoder {
 public:
  static std::vector<uint8_t> Encode(const uint8_t* data, size_t size);

 private:
  static constexpr int kPrefix = kLookAhead;          // the spaces before the data
  static constexpr int kMaxDistance = kRingSize - 1;  // 4095 bytes back at most
  static constexpr int kMinMatch = kThreshold + 1;    // 3
  static constexpr int kHashBits = 15;
  static constexpr int kChainLimit = 1024;  // candidates looked at per position
  static constexpr int32_t kNoPosition = -1;

  LzssEncoder(const uint8_t* data, size_t size);

  static uint32_t HashAt(const uint8_t* p) {
    const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
  }
  // Enters position `at` (of the prefixed bytes) into its chain.
  void Insert(int32_t at) {
    if (at + kMinMatch > end_) return;
    uint32_t& head = head_[HashAt(&bytes_[size_t(at)])];
    prev_[size_t(at) & kRingMask] = int32_t(head);
    head = uint32_t(at);
  }
  // The longest match for position `at`, its length (0 when shorter than 3)
  // and distance.
  int Longest(int32_t at, int* distance) const;
  void Put(int32_t at, int length, int distance);
  void Flush();

  std::vector<uint8_t> bytes_;  // the prefix, the data, and room for wide reads
  int32_t end_;                 // end of the data in bytes_
  std::vector<uint32_t> head_;
  std::array<int32_t, kRingSize> prev_{};
  std::vector<uint8_t> out_;
  uint8_t group_[17] = {0};
  int groupLength_ = 1;
  uint8_t mask_ = 1;
};

LzssEncoder::LzssEncoder(const uint8_t* data, size_t size)
    : end_(int32_t(kPrefix + size)), head_(size_t(1) << kHashBits, uint32_t(kNoPosition)) {
  bytes_.reserve(kPrefix + size + 8);
  bytes_.assign(kPrefix, uint8_t(' '));
  bytes_.insert(bytes_.end(), data, data + size);
  bytes_.resize(bytes_.size() + 8, 0);
  out_.reserve(size / 2 + 17);
  prev_.fill(kNoPosition);
}

int LzssEncoder::Longest(int32_t at, int* distance) const {
  const int limit = std::min<int32_t>(kLookAhead, end_ - at);
  if (limit < kMinMatch) return 0;
  const uint8_t* key = &bytes_[size_t(at)];
  int best = kMinMatch - 1;
  int chain = kChainLimit;
  for (int32_t candidate = int32_t(head_[HashAt(key)]);
       candidate != kNoPosition && at - candidate <= kMaxDistance && chain-- > 0;
       candidate = prev_[size_t(candidate) & kRingMask]) {
    const uint8_t* other = &bytes_[size_t(candidate)];
    // The byte just past the best length decides cheaply.
    if (other[best] != key[best] || other[0] != key[0]) continue;
    int length = 0;
    while (length < limit) {
      uint64_t a, b;
      std::memcpy(&a, key + length, 8);
      std::memcpy(&b, other + length, 8);
      if (a != b) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        length += __builtin_clzll(a ^ b) / 8;
#else
        length += __builtin_ctzll(a ^ b) / 8;
#endif
        break;
      }
      length += 8;
    }
    length = std::min(length, limit);
    if (length > best) {
      best = length;
      *distance = at - candidate;
      if (best >= limit) break;  // a full match ends the walk
    }
  }
  return best >= kMinMatch ? best : 0;
}

void LzssEncoder::Put(int32_t at, int length, int distance) {
  if (length == 0) {
    group_[0] |= mask_;
    group_[groupLength_++] = bytes_[size_t(at)];
  } else {
    // The ring position of the match's first byte, as the decoder's ring
    // holds it: the data's first byte is written at N - F.
    const int position = (kRingSize - kLookAhead + (at - kPrefix) - distance) & kRingMask;
    group_[groupLength_++] = uint8_t(position);
    group_[groupLength_++] = uint8_t(((position >> 4) & 0xF0) | (length - kMinMatch));
  }
  mask_ = uint8_t(mask_ << 1);
  if (mask_ == 0) Flush();
}

void LzssEncoder::Flush() {
  if (groupLength_ > 1) out_.insert(out_.end(), group_, group_ + groupLength_);
  group_[0] = 0;
  groupLength_ = 1;
  mask_ = 1;
}

std::vector<uint8_t> LzssEncoder::Encode(const uint8_t* data, size_t size) {
  LzssEncoder coder(data, size);
  for (int32_t at = 0; at < kPrefix; ++at) coder.Insert(at);
  for (int32_t at = kPrefix; at < coder.end_;) {
    int distance = 0;
    const int length = coder.Longest(at, &distance);
    coder.Put(at, length, distance);
    const int32_t next = at + std::max(length, 1);
    for (; at < next; ++at) coder.Insert(at);
  }
  coder.Flush();
  return std::move(coder.out_);
}

struct FileSource {
  std::FILE* file;
  int Get() { return std::getc(file); }
};

struct FileSink {
  std::FILE* file;
  void Put(uint8_t c) { std::putc(c, file); }
  void Put(const uint8_t* data, int length) { std::fwrite(data, 1, size_t(length), file); }
};

struct MemorySource {
  const uint8_t* at;
  const uint8_t* end;
  int Get() { return at < end ? *at++ : -1; }
};

struct MemorySink {
  std::vector<uint8_t>& bytes;
  void Put(uint8_t c) { bytes.push_back(c); }
  void Put(const uint8_t* data, int length) { bytes.insert(bytes.end(), data, data + length); }
};

}  // namespace

int Lzss(std::FILE* out, std::FILE* in, const char* mode) {
  if (mode && (mode[0] == 'E' || mode[0] == 'e')) {
    std::vector<uint8_t> plain;
    uint8_t block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) {
      plain.insert(plain.end(), block, block + got);
    }
    const std::vector<uint8_t> coded = LzssEncode(plain.data(), plain.size());
    if (!coded.empty()) std::fwrite(coded.data(), 1, coded.size(), out);
  } else {
    FileSource source{in};
    FileSink sink{out};
    std::make_unique<LzssDecoder>()->Decode(source, sink);
  }
  return std::ferror(in) || std::ferror(out) ? -1 : 0;
}

std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  return LzssEncoder::Encode(data, size);
}

std::vector<uint8_t> LzssDecode(const uint8_t* data, size_t size) {
  std::vector<uint8_t> plain;
  plain.reserve(size * 2);
  MemorySource source{data, data + size};
  MemorySink sink{plain};
  std::make_unique<LzssDecoder>()->Decode(source, sink);
  return plain;
}
