// Fuzz target for the HTML tag scanner: walks any bytes tag by tag as page
// analysis does, and checks every text against a plain byte-by-byte reading
// of the same page (tags met one after the other up to the end tag).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "html/html_scanner.h"

namespace {

constexpr size_t kCheckedSize = 2048;

bool TakesText(uint32_t id) {
  return id == kHtmlTitle || id == kHtmlAnchor || (id >= kHtmlH1 && id <= kHtmlH6);
}

// The text from `from` up to the tag `endTagId`, read forward with a scanner
// of its own: the bytes before each tag are the text, collapsed as it goes.
std::string PlainText(const std::string& bytes, size_t from, uint32_t endTagId) {
  const std::string page = bytes.substr(from);
  HtmlSource rest(page);
  CHtmlScanner reader;
  std::string text;
  for (;;) {
    const size_t start = rest.Position();
    const size_t open = page.find('<', start);
    const size_t end = open == std::string::npos ? page.size() : open;
    for (size_t i = start; i < end && text.size() < CHtmlScanner::kMaxText; ++i) {
      char c = page[i];
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
      if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
      text.push_back(c);
    }
    if (text.size() >= CHtmlScanner::kMaxText) break;
    const uint32_t id = reader.NextTag(rest);
    if (id == endTagId || id == kHtmlEndOfFile) break;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  CHtmlScanner::DecodeEntities(text);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  HtmlSource source(bytes);
  CHtmlScanner scanner;
  for (;;) {
    const size_t before = source.Position();
    const uint32_t id = scanner.NextTag(source);
    if (source.Position() <= before && id != kHtmlEndOfFile) std::abort();
    for (uint32_t attr = 1; attr <= kHtmlAttrBackground; ++attr) {
      const auto value = scanner.GetAttr(attr);
      if (value && value->size() > CHtmlScanner::kMaxToken) std::abort();
    }
    if (id == kHtmlEndOfFile) break;
    if (!TakesText(id)) continue;
    const size_t position = source.Position();
    const std::string text = scanner.GetText(source, kHtmlEndTag + id);
    if (source.Position() != position || text.size() > CHtmlScanner::kMaxText) std::abort();
    if (size <= kCheckedSize && text != PlainText(bytes, position, kHtmlEndTag + id)) std::abort();
  }
  std::string decoded = bytes;
  CHtmlScanner::DecodeEntities(decoded);
  if (decoded.size() > bytes.size()) std::abort();
  return 0;
}
