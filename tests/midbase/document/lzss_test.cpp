// The LZSS coder: known coded forms of the classic coder, and the encoder's
// output read back exactly by the coder's decoder and by a plain reference
// decoder, on many kinds and sizes of input, never much longer than what
// the classic coder (kept here as the reference) gives.
#include "document/lzss.h"
#include "lzss_reference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Encode(const Bytes& b) { return LzssEncode(b.data(), b.size()); }
Bytes Decode(const Bytes& b) { return LzssDecode(b.data(), b.size()); }

// The classic 1989 encoder, byte by byte over plain arrays, kept as simple as
// it was published: the measure of the production encoder's output length.
class ReferenceEncoder {
 public:
  Bytes Encode(const Bytes& in) {
    Bytes out;
    size_t next = 0;
    for (int i = N + 1; i <= N + 256; ++i) rson[i] = NIL;
    for (int i = 0; i < N; ++i) dad[i] = NIL;
    unsigned char code[17] = {0};
    int codeLength = 1;
    unsigned char mask = 1;
    int s = 0;
    int r = N - F;
    for (int i = s; i < r; ++i) text[i] = ' ';
    int len = 0;
    for (; len < F && next < in.size(); ++len) text[r + len] = in[next++];
    if (len == 0) return out;
    for (int i = 1; i <= F; ++i) InsertNode(r - i);
    InsertNode(r);
    do {
      if (matchLength > len) matchLength = len;
      if (matchLength <= THRESHOLD) {
        matchLength = 1;
        code[0] |= mask;
        code[codeLength++] = text[r];
      } else {
        code[codeLength++] = (unsigned char)matchPosition;
        code[codeLength++] =
            (unsigned char)(((matchPosition >> 4) & 0xF0) | (matchLength - (THRESHOLD + 1)));
      }
      if ((mask = (unsigned char)(mask << 1)) == 0) {
        out.insert(out.end(), code, code + codeLength);
        code[0] = 0;
        codeLength = 1;
        mask = 1;
      }
      const int lastMatchLength = matchLength;
      int i;
      for (i = 0; i < lastMatchLength && next < in.size(); ++i) {
        const unsigned char c = in[next++];
        DeleteNode(s);
        text[s] = c;
        if (s < F - 1) text[s + N] = c;
        s = (s + 1) & (N - 1);
        r = (r + 1) & (N - 1);
        InsertNode(r);
      }
      while (i++ < lastMatchLength) {
        DeleteNode(s);
        s = (s + 1) & (N - 1);
        r = (r + 1) & (N - 1);
        if (--len) InsertNode(r);
      }
    } while (len > 0);
    if (codeLength > 1) out.insert(out.end(), code, code + codeLength);
    return out;
  }

 private:
  static constexpr int N = 4096;
  static constexpr int F = 18;
  static constexpr int THRESHOLD = 2;
  static constexpr int NIL = N;

  void InsertNode(int r) {
    int cmp = 1;
    const unsigned char* key = &text[r];
    int p = N + 1 + key[0];
    rson[r] = lson[r] = NIL;
    matchLength = 0;
    for (;;) {
      if (cmp >= 0) {
        if (rson[p] != NIL) {
          p = rson[p];
        } else {
          rson[p] = r;
          dad[r] = p;
          return;
        }
      } else {
        if (lson[p] != NIL) {
          p = lson[p];
        } else {
          lson[p] = r;
          dad[r] = p;
          return;
        }
      }
      int i;
      for (i = 1; i < F; ++i) {
        if ((cmp = key[i] - text[p + i]) != 0) break;
      }
      if (i > matchLength) {
        matchPosition = p;
        if ((matchLength = i) >= F) break;
      }
    }
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    if (rson[dad[p]] == p) {
      rson[dad[p]] = r;
    } else {
      lson[dad[p]] = r;
    }
    dad[p] = NIL;
  }

  void DeleteNode(int p) {
    int q;
    if (dad[p] == NIL) return;
    if (rson[p] == NIL) {
      q = lson[p];
    } else if (lson[p] == NIL) {
      q = rson[p];
    } else {
      q = lson[p];
      if (rson[q] != NIL) {
        do {
          q = rson[q];
        } while (rson[q] != NIL);
        rson[dad[q]] = lson[q];
        dad[lson[q]] = dad[q];
        lson[q] = lson[p];
        dad[lson[p]] = q;
      }
      rson[q] = rson[p];
      dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    if (rson[dad[p]] == p) {
      rson[dad[p]] = q;
    } else {
      lson[dad[p]] = q;
    }
    dad[p] = NIL;
  }

  unsigned char text[N + F - 1] = {0};
  int lson[N + 1] = {0};
  int rson[N + 257] = {0};
  int dad[N + 1] = {0};
  int matchPosition = 0;
  int matchLength = 0;
};

Bytes ReferenceEncode(const Bytes& plain) {
  return std::make_unique<ReferenceEncoder>()->Encode(plain);
}

// Both decoders read `coded` back as `plain`.
void ExpectDecodes(const Bytes& coded, const Bytes& plain, const std::string& what) {
  ASSERT_EQ(Decode(coded), plain) << what;
  ASSERT_EQ(ReferenceDecode(coded), plain) << what;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The stream form of the coder, through two unnamed temporary files.
Bytes StreamCode(const Bytes& input, const char* mode) {
  const FilePtr in(std::tmpfile());
  const FilePtr out(std::tmpfile());
  if (!in || !out) return {};
  if (!input.empty()) std::fwrite(input.data(), 1, input.size(), in.get());
  std::rewind(in.get());
  EXPECT_EQ(Lzss(out.get(), in.get(), mode), 0);
  std::rewind(out.get());
  Bytes result;
  for (int c; (c = std::getc(out.get())) != EOF;) result.push_back(uint8_t(c));
  return result;
}

// One coded item: a literal byte, or a match of a ring position and length.
struct Item {
  bool literal;
  int value;  // the byte, or the position
  int length;
};

// Packs items into flag groups as the coded form lays them out.
Bytes Pack(const std::vector<Item>& items) {
  Bytes out;
  size_t flagAt = 0;
  for (size_t n = 0; n < items.size(); ++n) {
    if (n % 8 == 0) {
      flagAt = out.size();
      out.push_back(0);
    }
    const Item& item = items[n];
    if (item.literal) {
      out[flagAt] = uint8_t(out[flagAt] | (1 << (n % 8)));
      out.push_back(uint8_t(item.value));
    } else {
      out.push_back(uint8_t(item.value));
      out.push_back(uint8_t(((item.value >> 4) & 0xF0) | (item.length - 3)));
    }
  }
  return out;
}

// Random bytes drawn from the first `alphabet` byte values after `first`;
// few values make deep trees with many equally long matches.
Bytes RandomBytes(size_t size, unsigned seed, unsigned alphabet = 256, uint8_t first = 0) {
  std::mt19937 gen(seed);
  Bytes out(size);
  for (auto& b : out) b = uint8_t(first + gen() % alphabet);
  return out;
}

// Bytes that look like a map document's body: small little-endian numbers,
// flags, runs of zeros and pooled URL and name texts.
Bytes MapLike(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  static const char* const kWords[] = {"index", "products", "images", "about", "news",
                                       "contact", "support", "cgi-bin", "logo", "search"};
  static const char* const kTails[] = {".html", ".gif", ".jpg", "/", ".htm", ".cgi"};
  Bytes out;
  while (out.size() < size) {
    const uint32_t number = gen() % 5000;
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(number >> (8 * k)));
    out.push_back(uint8_t(gen() % 2));
    out.insert(out.end(), gen() % 24, 0);
    std::string url = "http://www.example.com/";
    for (unsigned depth = gen() % 4; depth > 0; --depth) url += std::string(kWords[gen() % 10]) + "/";
    url += std::string(kWords[gen() % 10]) + std::to_string(gen() % 100) + kTails[gen() % 6];
    const uint32_t word = 0x80000000u | uint32_t(url.size());
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(word >> (8 * k)));
    out.insert(out.end(), url.begin(), url.end());
  }
  out.resize(size);
  return out;
}

// Runs of random lengths (up to `longest`) of a few byte values, spaces
// among them, so that runs end on and around every 18-byte boundary.
Bytes Runs(size_t size, unsigned seed, unsigned longest) {
  std::mt19937 gen(seed);
  static const uint8_t kValues[] = {' ', ' ', 0, 0xFF, 'a'};
  Bytes out;
  while (out.size() < size) out.insert(out.end(), 1 + gen() % longest, kValues[gen() % 5]);
  out.resize(size);
  return out;
}

// A random pattern of `period` bytes repeated, with a byte changed now and
// then: matches of every length against older and newer copies.
Bytes Periodic(size_t size, unsigned seed, size_t period) {
  std::mt19937 gen(seed);
  const Bytes pattern = RandomBytes(period, seed, 4, 'a');
  Bytes out(size);
  for (size_t k = 0; k < size; ++k) {
    out[k] = gen() % 97 == 0 ? uint8_t(gen()) : pattern[k % period];
  }
  return out;
}

TEST(Lzss, GoldenVectors) {
  const Bytes abc8 = Text("abcdefgh");
  struct Case {
    const char* name;
    Bytes plain;
    Bytes coded;
  } cases[] = {
      {"empty body", {}, {}},
      // The ring holds spaces at 4060..4077, so 18 spaces match there in full.
      {"18 spaces", Bytes(18, ' '), {0x00, 0xDC, 0xFF}},
      // ... and the next 18 match the 18 just coded, at 4095 (wrapping).
      {"36 spaces", Bytes(36, ' '), {0x00, 0xDC, 0xFF, 0xFF, 0xFF}},
      // Three spaces: the longest match on the walk is the node at 4077.
      {"3 spaces", Bytes(3, ' '), {0x00, 0xED, 0xF0}},
      {"short literals", Text("abc"), {0x07, 'a', 'b', 'c'}},
      // "abc" at 4078..4080, then 6 bytes from position 4078 (0xFEE).
      {"repeat", Text("abcabcabc"), {0x07, 'a', 'b', 'c', 0xEE, 0xF3}},
      // "abcZ" meets "abcX" and then "abcY" on its walk, both 3 long: the
      // first one met stays the match.
      {"tie", Text("abcXabcYabcZ"),
       {0xAF, 'a', 'b', 'c', 'X', 0xEE, 0xF0, 'Y', 0xEE, 0xF0, 'Z'}},
      {"eight literals fill one group", abc8, Concat({0xFF}, abc8)},
      {"ninth item opens a group", Text("abcdefghi"), Concat(Concat({0xFF}, abc8), {0x01, 'i'})},
      {"match after the group boundary", Text("abcdefghabc"),
       Concat(Concat({0xFF}, abc8), {0x00, 0xEE, 0xF0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReferenceEncode(c.plain), c.coded);
    ExpectDecodes(c.coded, c.plain, "the classic coder's form");
    EXPECT_EQ(StreamCode(c.coded, "D"), c.plain);
    const Bytes ours = Encode(c.plain);
    ExpectDecodes(ours, c.plain, "the encoder's form");
    EXPECT_LE(ours.size(), c.coded.size());
    EXPECT_EQ(StreamCode(c.plain, "E"), ours);
    EXPECT_EQ(StreamCode(c.plain, "e"), ours);
  }
}

TEST(Lzss, SpacesUpToTheRingFillAreAllMatches) {
  // The first 18 match the pre-filled ring at 4060; every further 18 match
  // the 18 before them (ending one before the write position); the last
  // item takes the 10 left over.
  std::vector<Item> items = {{false, 4060, 18}};
  for (int k = 1; k < 226; ++k) items.push_back({false, (4077 + 18 * k) & 4095, 18});
  items.push_back({false, 4049, 10});
  const Bytes spaces(4078, ' ');
  const Bytes coded = ReferenceEncode(spaces);
  EXPECT_EQ(coded, Pack(items));
  EXPECT_EQ(coded.size(), 29u + 2 * 227u);
  ExpectDecodes(coded, spaces, "the classic coder's form");
  // The encoder too matches the ring's spaces from the first byte on.
  const Bytes ours = Encode(spaces);
  ExpectDecodes(ours, spaces, "the encoder's form");
  EXPECT_EQ(ours.size(), coded.size());
}

TEST(Lzss, DecodingEndsAtTheEndOfTheInputInsideAnItem) {
  struct Case {
    Bytes coded;
    Bytes plain;
  } cases[] = {
      {{0xFF}, {}},                                // flag byte only
      {{0x07, 'a', 'b'}, Text("ab")},              // literal missing
      {{0x07, 'a', 'b', 'c', 0xEE}, Text("abc")},  // match missing its second byte
      {{0x00, 0xDC}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.coded), c.plain);
    EXPECT_EQ(ReferenceDecode(c.coded), c.plain);
  }
}

struct Kind {
  const char* name;
  std::function<Bytes(size_t size, unsigned seed)> make;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"random", [](size_t n, unsigned seed) { return RandomBytes(n, seed); }},
      {"two letters", [](size_t n, unsigned seed) { return RandomBytes(n, seed, 2, 'a'); }},
      {"five letters", [](size_t n, unsigned seed) { return RandomBytes(n, seed, 5, 'a'); }},
      {"map-like", [](size_t n, unsigned seed) { return MapLike(n, seed); }},
      {"zeros", [](size_t n, unsigned) { return Bytes(n, 0); }},
      {"spaces", [](size_t n, unsigned) { return Bytes(n, ' '); }},
      {"short runs", [](size_t n, unsigned seed) { return Runs(n, seed, 20); }},
      {"long runs", [](size_t n, unsigned seed) { return Runs(n, seed, 300); }},
      {"period 7", [](size_t n, unsigned seed) { return Periodic(n, seed, 7); }},
      {"period 18", [](size_t n, unsigned seed) { return Periodic(n, seed, 18); }},
      {"period 19", [](size_t n, unsigned seed) { return Periodic(n, seed, 19); }},
      {"period 4096", [](size_t n, unsigned seed) { return Periodic(n, seed, 4096); }},
      {"period 4111", [](size_t n, unsigned seed) { return Periodic(n, seed, 4111); }},
      {"spaces then random",
       [](size_t n, unsigned seed) { return Concat(Bytes(n / 2, ' '), RandomBytes(n - n / 2, seed)); }},
  };
  return kinds;
}

// Sizes on and around the look-ahead, the ring fill and the ring, then
// larger ones up to a few hundred KiB.
const std::vector<size_t>& Sizes() {
  static const std::vector<size_t> sizes = [] {
    std::vector<size_t> out;
    for (size_t n = 0; n <= 40; ++n) out.push_back(n);
    for (size_t base : {4078, 4096, 4096 + 4078, 8192}) {
      for (int offset : {-19, -18, -17, -2, -1, 0, 1, 2, 17, 18, 19}) out.push_back(base + offset);
    }
    for (size_t n : {65536 + 18, 200000}) out.push_back(n);
    return out;
  }();
  return sizes;
}

// How much longer than the classic coder's the encoder's output may be (a
// few bytes more on the smallest inputs).
constexpr double kAllowedGrowth = 1.02;

TEST(Lzss, EveryOutputDecodesExactlyAndIsAboutAsShortAsTheClassicCoders) {
  for (const Kind& kind : Kinds()) {
    size_t ours = 0, classic = 0;
    for (size_t size : Sizes()) {
      const Bytes plain = kind.make(size, unsigned(size));
      const Bytes coded = Encode(plain);
      const std::string what = std::string(kind.name) + ", " + std::to_string(size) + " bytes";
      ExpectDecodes(coded, plain, what);
      const size_t reference = ReferenceEncode(plain).size();
      ASSERT_LE(double(coded.size()), double(reference) * kAllowedGrowth + 3) << what;
      ours += coded.size();
      classic += reference;
    }
    EXPECT_LE(double(ours), double(classic) * kAllowedGrowth) << kind.name;
  }
}

TEST(Lzss, RandomMixturesDecodeExactly) {
  // Pieces of every kind, of random sizes, one after the other.
  std::mt19937 gen(2024);
  for (int round = 0; round < 60; ++round) {
    Bytes plain;
    const size_t target = gen() % 60000;
    while (plain.size() < target) {
      const Kind& kind = Kinds()[gen() % Kinds().size()];
      plain = Concat(plain, kind.make(gen() % 3000, unsigned(gen())));
    }
    const Bytes coded = Encode(plain);
    ExpectDecodes(coded, plain, "round " + std::to_string(round));
    EXPECT_LE(double(coded.size()), double(ReferenceEncode(plain).size()) * kAllowedGrowth + 3)
        << "round " << round;
  }
}

TEST(Lzss, RoundTripsAndIsDeterministic) {
  const size_t sizes[] = {1, 2, 3, 17, 18, 19, 4077, 4078, 4095, 4096, 4097, 4113, 20000, 70000};
  for (const Kind& kind : Kinds()) {
    for (size_t size : sizes) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(size));
      const Bytes plain = kind.make(size, unsigned(size));
      const Bytes coded = Encode(plain);
      ExpectDecodes(coded, plain, "");
      EXPECT_EQ(Encode(plain), coded);  // a fresh state for every stream
      EXPECT_LE(coded.size(), size + (size + 7) / 8);
    }
  }
}

TEST(Lzss, StreamAndMemoryFormsGiveTheSameBytes) {
  for (const Bytes& plain : {MapLike(50000, 7), RandomBytes(9000, 3), Bytes(70000, ' ')}) {
    const Bytes coded = Encode(plain);
    EXPECT_EQ(StreamCode(plain, "E"), coded);
    EXPECT_EQ(StreamCode(coded, "x"), plain);  // any other mode decodes
  }
}

// Every seed of the fuzz targets, whatever it was made for, as a body.
TEST(Lzss, TheFuzzSeedsDecodeExactly) {
  namespace fs = std::filesystem;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(std::string(ORVALE_SOURCE_DIR) + "/fuzz/seeds")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Bytes coded = Encode(plain);
    ExpectDecodes(coded, plain, entry.path().string());
    EXPECT_LE(double(coded.size()), double(ReferenceEncode(plain).size()) * kAllowedGrowth + 3)
        << entry.path();
    ++files;
  }
  EXPECT_GT(files, 10u);
}

}  // namespace
