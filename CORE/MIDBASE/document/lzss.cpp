#include "document/lzss.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kRingSize = 4096;   // N
constexpr int kLookAhead = 18;    // F
constexpr int kThreshold = 2;     // longest match still coded as literals
constexpr int kNone = kRingSize;  // no tree node
constexpr int kRingMask = kRingSize - 1;

uint64_t LoadLe64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  v = __builtin_bswap64(v);
#endif
  return v;
}

// The number of leading bytes in which two keys of F bytes agree, counting
// their first byte (equal within a tree) as agreeing: 1 to F. Compares eight
// bytes at a time.
int MatchLength(const uint8_t* a, const uint8_t* b) {
  for (int i = 1; i + 8 < kLookAhead; i += 8) {
    const uint64_t diff = LoadLe64(a + i) ^ LoadLe64(b + i);
    if (diff) return i + __builtin_ctzll(diff) / 8;
  }
  return a[kLookAhead - 1] == b[kLookAhead - 1] ? kLookAhead : kLookAhead - 1;
}

// Ring, binary search trees and match state of one coding. The trees index
// ring positions 0 to N - 1; rson_[N + 1 + c] is the root of the tree of
// strings that begin with byte c. Sizes and orders follow the classic coder
// exactly, so that its output is reproduced byte for byte.
class LzssCoder {
 public:
  LzssCoder() {
    // As in a fresh run of the classic coder: spaces before the first
    // write position, zeros (its static storage) after it.
    std::fill(ring_.begin(), ring_.begin() + kRingSize - kLookAhead, uint8_t(' '));
    std::fill(rson_.begin() + kRingSize + 1, rson_.end(), int16_t(kNone));
    std::fill(dad_.begin(), dad_.begin() + kRingSize, int16_t(kNone));
  }

  template <class Source, class Sink>
  void Encode(Source& in, Sink& out);
  template <class Source, class Sink>
  void Decode(Source& in, Sink& out);

 private:
  void InsertNode(int r);
  void DeleteNode(int p);

  // Positions 0 to F - 2 are mirrored after the ring so that a key of F bytes
  // is read without wrapping.
  std::array<uint8_t, kRingSize + kLookAhead - 1> ring_{};
  // Node links fit 16 bits (at most N + 256); the small arrays stay in cache.
  std::array<int16_t, kRingSize + 1> lson_{};
  std::array<int16_t, kRingSize + 257> rson_{};
  std::array<int16_t, kRingSize + 1> dad_{};
  int matchPosition_ = 0;
  int matchLength_ = 0;
};

// Inserts the string of F bytes at ring position r into its tree and leaves
// the longest match found on the way in matchPosition_/matchLength_. Only a
// strictly longer match replaces the one recorded; a full match replaces the
// older node by r.
void LzssCoder::InsertNode(int r) {
  int cmp = 1;
  const uint8_t* key = &ring_[r];
  int p = kRingSize + 1 + key[0];
  rson_[r] = lson_[r] = kNone;
  matchLength_ = 0;
  for (;;) {
    if (cmp >= 0) {
      if (rson_[p] == kNone) {
        rson_[p] = r;
        dad_[r] = p;
        return;
      }
      p = rson_[p];
    } else {
      if (lson_[p] == kNone) {
        lson_[p] = r;
        dad_[r] = p;
        return;
      }
      p = lson_[p];
    }
    const int i = MatchLength(key, &ring_[p]);
    cmp = i < kLookAhead ? int(key[i]) - int(ring_[p + i]) : 0;
    if (i > matchLength_) {
      matchPosition_ = p;
      matchLength_ = i;
      if (matchLength_ >= kLookAhead) break;
    }
  }
  dad_[r] = dad_[p];
  lson_[r] = lson_[p];
  rson_[r] = rson_[p];
  dad_[lson_[p]] = r;
  dad_[rson_[p]] = r;
  if (rson_[dad_[p]] == p) {
    rson_[dad_[p]] = r;
  } else {
    lson_[dad_[p]] = r;
  }
  dad_[p] = kNone;
}

// Removes ring position p from its tree (nothing when it is not in one).
void LzssCoder::DeleteNode(int p) {
  if (dad_[p] == kNone) return;
  int q;
  if (rson_[p] == kNone) {
    q = lson_[p];
  } else if (lson_[p] == kNone) {
    q = rson_[p];
  } else {
    q = lson_[p];
    if (rson_[q] != kNone) {
      do {
        q = rson_[q];
      } while (rson_[q] != kNone);
      rson_[dad_[q]] = lson_[q];
      dad_[lson_[q]] = dad_[q];
      lson_[q] = lson_[p];
      dad_[lson_[p]] = q;
    }
    rson_[q] = rson_[p];
    dad_[rson_[p]] = q;
  }
  dad_[q] = dad_[p];
  if (rson_[dad_[p]] == p) {
    rson_[dad_[p]] = q;
  } else {
    lson_[dad_[p]] = q;
  }
  dad_[p] = kNone;
}

template <class Source, class Sink>
void LzssCoder::Encode(Source& in, Sink& out) {
  // One group: the flag byte and up to eight items of at most two bytes.
  uint8_t group[17] = {0};
  int groupLength = 1;
  uint8_t mask = 1;
  int s = 0;
  int r = kRingSize - kLookAhead;
  int len = 0;
  int c = 0;
  for (; len < kLookAhead && (c = in.Get()) >= 0; ++len) ring_[r + len] = uint8_t(c);
  if (len == 0) return;
  for (int i = 1; i <= kLookAhead; ++i) InsertNode(r - i);
  InsertNode(r);
  do {
    if (matchLength_ > len) matchLength_ = len;
    if (matchLength_ <= kThreshold) {
      matchLength_ = 1;
      group[0] |= mask;
      group[groupLength++] = ring_[r];
    } else {
      group[groupLength++] = uint8_t(matchPosition_);
      group[groupLength++] =
          uint8_t(((matchPosition_ >> 4) & 0xF0) | (matchLength_ - (kThreshold + 1)));
    }
    mask = uint8_t(mask << 1);
    if (mask == 0) {
      out.Put(group, groupLength);
      group[0] = 0;
      groupLength = 1;
      mask = 1;
    }
    const int covered = matchLength_;
    int i = 0;
    for (; i < covered && (c = in.Get()) >= 0; ++i) {
      DeleteNode(s);
      ring_[s] = uint8_t(c);
      if (s < kLookAhead - 1) ring_[s + kRingSize] = uint8_t(c);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      InsertNode(r);
    }
    for (; i < covered; ++i) {  // input exhausted: the look-ahead shrinks
      DeleteNode(s);
      s = (s + 1) & kRingMask;
      r = (r + 1) & kRingMask;
      if (--len) InsertNode(r);
    }
  } while (len > 0);
  if (groupLength > 1) out.Put(group, groupLength);
}

template <class Source, class Sink>
void LzssCoder::Decode(Source& in, Sink& out) {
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
      ring_[r] = uint8_t(c);
      r = (r + 1) & kRingMask;
    } else {
      const int low = in.Get();
      if (low < 0) break;
      const int high = in.Get();
      if (high < 0) break;
      const int position = low | ((high & 0xF0) << 4);
      const int length = (high & 0x0F) + kThreshold + 1;
      for (int k = 0; k < length; ++k) {
        const uint8_t c = ring_[(position + k) & kRingMask];
        out.Put(c);
        ring_[r] = c;
        r = (r + 1) & kRingMask;
      }
    }
  }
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
  FileSource source{in};
  FileSink sink{out};
  const auto coder = std::make_unique<LzssCoder>();
  if (mode && (mode[0] == 'E' || mode[0] == 'e')) {
    coder->Encode(source, sink);
  } else {
    coder->Decode(source, sink);
  }
  return std::ferror(in) || std::ferror(out) ? -1 : 0;
}

std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size) {
  std::vector<uint8_t> coded;
  coded.reserve(size / 2 + 17);
  MemorySource source{data, data + size};
  MemorySink sink{coded};
  std::make_unique<LzssCoder>()->Encode(source, sink);
  return coded;
}

std::vector<uint8_t> LzssDecode(const uint8_t* data, size_t size) {
  std::vector<uint8_t> plain;
  plain.reserve(size * 2);
  MemorySource source{data, data + size};
  MemorySink sink{plain};
  std::make_unique<LzssCoder>()->Decode(source, sink);
  return plain;
}
