// Reads arbitrary bytes as a Vistrel document. A refused document leaves no
// objects; an accepted one saves again, and what it saves reads back and
// saves to the very same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/map_document.h"
#include "document/save_filter.h"
#include "model/site.h"
#include "platform/folders.h"

namespace {

void Check(bool ok, int line) {
  if (ok) return;
  std::fprintf(stderr, "map_reader.cpp:%d: check failed\n", line);
  std::abort();
}
#define CHECK(ok) Check((ok), __LINE__)

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads `path` into a fresh map; the map and its server record go together.
struct Read {
  explicit Read(const std::string& path) : result(site.ReadMap(path.c_str(), nullptr, nullptr)) {
    server.reset(site.Server);
  }
  SITE site;
  int result;
  std::unique_ptr<SERVER> server;
};

std::string Saved(SITE& site, const std::string& path) {
  PrepareForSave(CurrentSaveFilter());
  CHECK(site.WriteMap(path.c_str(), 0, nullptr, nullptr) == kMapOk);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = [] {
    std::atexit(RemovePrivateTempFolder);
    return PrivateTempFolder();
  }();
  const std::string input = folder + "input.vtl";
  std::FILE* out = std::fopen(input.c_str(), "wb");
  CHECK(out != nullptr);
  if (size) std::fwrite(data, 1, size, out);
  CHECK(std::fclose(out) == 0);

  RestoreDefaultSaveFilter();
  Read read(input);
  CHECK(CurrentSaveFilter().bytes == DefaultSaveFilter().bytes);
  if (read.result != kMapOk) {
    CHECK(read.site.Pages.count + read.site.Images.count + read.site.Gateways.count +
              read.site.Media.count + read.site.Internet.count + read.site.Links.count ==
          0);
    CHECK(!read.server && !read.site.HomePage);
    return 0;
  }
  const std::string first = Saved(read.site, folder + "first.vtl");
  Read again(first);
  CHECK(again.result == kMapOk);
  const std::string second = Saved(again.site, folder + "second.vtl");
  CHECK(Bytes(first) == Bytes(second));
  return 0;
}
