// Feeds arbitrary references to the URL parser and resolver. The first byte
// chooses the base and the default file; the rest is the reference.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "url/url.h"

namespace {

const char* const kBases[] = {
    nullptr,
    "http://b.example/a/b/page.html",
    "http://r.example/",
    "ftp://u:pw@ftp.example/pub/",
    "news:comp.lang.c",
};

bool HasDotSegment(std::string_view path) {
  while (true) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (segment == "." || segment == "..") return true;
    if (slash == std::string_view::npos) return false;
    path.remove_prefix(slash + 1);
  }
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::unique_ptr<CUrl> base;
  if (const char* baseText = kBases[choice % (sizeof kBases / sizeof kBases[0])]) {
    base = std::make_unique<CUrl>();
    base->Parse(baseText, nullptr, nullptr);
    if (choice & 0x80) base->AddRedirect("http://new.example:8080/moved/here.html");
  }
  const char* defaultFile = choice & 0x40 ? "index.html" : nullptr;

  CObjectUrl url;
  CUrl* result = url.Parse(text.c_str(), base.get(), defaultFile);
  if (!result) return 0;
  Check(result == &url);

  // Resolution leaves no dot segment in a directory that starts at the root.
  if (url.Directory() && url.Directory()[0] == '/') Check(!HasDotSegment(url.Directory()));
  // A local path never climbs out of its prefix.
  const std::string path = url.PathText("/srv/site", "index");
  if (!path.empty()) Check(!HasDotSegment(path));

  if (base) {
    (void)url.IsWithin(*base);
    (void)url.IsEqual(*base);
  }
  url.AddRedirect(text.c_str());
  (void)url.Effective().CanonicalText();
  return 0;
}
