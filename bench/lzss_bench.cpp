// Speed of the LZSS coder and of reading a compressed record file, on 4 MiB
// of bytes laid out like a map document's body, and on random bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/lzss.h"
#include "document/record_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
// 4 << 20 is 4,194,304 bytes, the exact length of both test bodies.
constexpr size_t kSize = 4 << 20;

// Shifting byte by byte fixes the order as least significant first whatever the host: 0x3000
// becomes 00 30 00 00.
void PutLe32(Bytes& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
}

// A text goes in inline: a word with the top bit set and the length below it, then the characters
// without a terminator. "news" gives 04 00 00 80 and four bytes.
void PutText(Bytes& out, const std::string& text) {
  PutLe32(out, 0x80000000u | uint32_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Object records of a site: numbers, kinds, flags, parents, URLs, names and
// references back into the pool.
const Bytes& MapBody() {
  // Built on the first call and kept, so later benchmarks share the same bytes.
  static const Bytes body = [] {
    // The fixed seed makes the generator give the same sequence in each run, so that timings stay
    // comparable.
    std::mt19937 gen(42);
    static const char* const kDirs[] = {"products", "support", "news", "about", "images",
                                        "cgi-bin", "docs", "archive", "people", "downloads"};
    static const char* const kTails[] = {".html", ".htm", ".gif", ".jpg", "/", ".cgi"};
    static const uint32_t kKinds[] = {0x3000, 0x6000, 0x4003, 0x4001, 0x4005, 0x4006, 0x5000};
    Bytes out;
    for (uint32_t number = 1; out.size() < kSize; ++number) {
      PutLe32(out, number);
      PutLe32(out, kKinds[gen() % 7]);
      // The remainder lies between 0 and the record's own number.
      PutLe32(out, gen() % (number + 1));  // parent page
      out.push_back(uint8_t(gen() % 2));
      out.push_back(1);
      std::string path = "http://www.example.com/";
      // The depth is drawn once, giving 0 to 3 directories; the few names repeat often, which
      // gives the coder matches to find.
      for (unsigned depth = gen() % 4; depth > 0; --depth) path += std::string(kDirs[gen() % 10]) + "/";
      const std::string leaf = std::string(kDirs[gen() % 10]) + std::to_string(gen() % 200);
      PutText(out, path + leaf + kTails[gen() % 6]);
      // About a third of the records repeat their leaf in a second text, a match close behind the
      // first.
      if (gen() % 3 == 0) PutText(out, "Page " + leaf);
      // A value below 4096 leaves the top bit clear, which sets a reference apart from an inline
      // text.
      PutLe32(out, gen() % 4096);  // a pool reference
      PutLe32(out, 200);           // status
    }
    // The last record usually runs past kSize; the cut may fall inside it.
    out.resize(kSize);
    return out;
  }();
  return body;
}

const Bytes& RandomBody() {
  static const Bytes body = [] {
    std::mt19937 gen(7);
    Bytes out(kSize);
    // Only the low byte of each draw is kept.
    for (auto& b : out) b = uint8_t(gen());
    return out;
  }();
  return body;
}

// The body arrives as an argument, so it is generated before the timed loop starts. A ratio below
// 1 means the coded form is smaller.
void Encode(benchmark::State& state, const Bytes& plain) {
  size_t coded = 0;
  for (auto _ : state) {
    const Bytes out = LzssEncode(plain.data(), plain.size());
    coded = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * plain.size()));
  state.counters["coded_bytes"] = double(coded);
  state.counters["ratio"] = double(coded) / double(plain.size());
}

void Decode(benchmark::State& state, const Bytes& plain) {
  // Coding happens once, outside the loop; the rate below counts decoded bytes, so it compares
  // directly with that of Encode.
  const Bytes coded = LzssEncode(plain.data(), plain.size());
  for (auto _ : state) {
    const Bytes out = LzssDecode(coded.data(), coded.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * plain.size()));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The stream form, between two unnamed temporary files.
void EncodeStream(benchmark::State& state) {
  const Bytes& plain = MapBody();
  const std::unique_ptr<std::FILE, FileCloser> in(std::tmpfile());
  const std::unique_ptr<std::FILE, FileCloser> out(std::tmpfile());
  std::fwrite(plain.data(), 1, plain.size(), in.get());
  for (auto _ : state) {
    // Rewinding lets each pass read the whole input and overwrite the previous output instead of
    // appending to it. The first rewind also makes the required switch from writing to reading.
    std::rewind(in.get());
    std::rewind(out.get());
    benchmark::DoNotOptimize(Lzss(out.get(), in.get(), "E"));
  }
  state.SetBytesProcessed(int64_t(state.iterations() * plain.size()));
}

// Opening a compressed record file: reading the file and decoding its body.
void ReadCompressedRecordFile(benchmark::State& state) {
  // mkdtemp replaces the six X in place, so folder holds the real name afterwards.
  std::string folder = std::filesystem::temp_directory_path().string() + "/lzss-bench-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string path = folder + "/map.vtl";
  RecordFile writer;
  writer.compressOnWrite = 1;
  writer.Open(path.c_str(), "W");
  writer.WriteBlock(MapBody().data(), MapBody().size());
  // Once an error is reported the loop below does not run, but the folder is still removed at the
  // end.
  if (writer.Close() != kRfOk) state.SkipWithError("could not write the file");
  for (auto _ : state) {
    // A new reader for each pass puts its construction and destruction into the measured time too.
    RecordFile reader;
    benchmark::DoNotOptimize(reader.Open(path.c_str(), "R"));
    benchmark::DoNotOptimize(reader.BytesLeft());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * MapBody().size()));
  std::filesystem::remove_all(folder);
}

// The same coder runs on repetitive and on random bytes, which shows how far speed and ratio
// depend on the matches found.
BENCHMARK_CAPTURE(Encode, map_like, MapBody())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, map_like, MapBody())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, random, RandomBody())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, random, RandomBody())->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeStream)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCompressedRecordFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
