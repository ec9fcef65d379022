// Fuzz target for the HTML tag scanner: walks any bytes tag by tag as page
// analysis does, and checks every text against a plain reading of the same
// page: the bytes between the tags met after the text's tag, collapsed as
// they go, up to its end tag.
//
// The plain reading walks forward from each text's tag, so a page of many
// texts whose end tags never come would cost it the square of the page's
// size; it stops comparing once it has walked 64 times the page's size
// (real pages, whose texts end soon, never come near that), on pages of
// every size.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "html/html_scanner.h"

namespace {

bool TakesText(uint32_t id) {
  return id == kHtmlTitle || id == kHtmlAnchor || (id >= kHtmlH1 && id <= kHtmlH6);
}

// A tag as the walk met it: where its "<" stands (the file's end for the
// last one, which is the end of the file) and where reading went on.
struct Tag {
  size_t start;
  size_t end;
  uint32_t id;
};

// A text the scanner gave, after the tag of that index.
struct Text {
  size_t tag;
  uint32_t endTagId;
  std::string text;
};

void AppendCollapsed(std::string& text, const std::string& bytes, size_t from, size_t to) {
  for (size_t i = from; i < to && text.size() < CHtmlScanner::kMaxText; ++i) {
    char c = bytes[i];
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text.push_back(c);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  HtmlSource source(bytes);
  CHtmlScanner scanner;
  std::vector<Tag> tags;
  std::vector<Text> texts;
  for (;;) {
    const size_t before = source.Position();
    const uint32_t id = scanner.NextTag(source);
    if (source.Position() <= before && id != kHtmlEndOfFile) std::abort();
    for (uint32_t attr = 1; attr <= kHtmlAttrBackground; ++attr) {
      const auto value = scanner.GetAttr(attr);
      if (value && value->size() > CHtmlScanner::kMaxToken) std::abort();
    }
    const size_t open = bytes.find('<', before);
    tags.push_back({open == std::string::npos ? bytes.size() : open, source.Position(), id});
    if (id == kHtmlEndOfFile) break;
    if (!TakesText(id)) continue;
    const size_t position = source.Position();
    std::string text = scanner.GetText(source, kHtmlEndTag + id);
    if (source.Position() != position || text.size() > CHtmlScanner::kMaxText) std::abort();
    texts.push_back({tags.size() - 1, kHtmlEndTag + id, std::move(text)});
  }

  uint64_t walked = 0;
  const uint64_t budget = 64 * uint64_t(size) + 4096;
  for (const Text& given : texts) {
    std::string plain;
    size_t from = tags[given.tag].end;
    for (size_t next = given.tag + 1; next < tags.size(); ++next) {
      walked += tags[next].start - from + 1;
      AppendCollapsed(plain, bytes, from, tags[next].start);
      if (plain.size() >= CHtmlScanner::kMaxText) break;
      if (tags[next].id == given.endTagId || tags[next].id == kHtmlEndOfFile) break;
      from = tags[next].end;
    }
    if (walked > budget) break;
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    CHtmlScanner::DecodeEntities(plain);
    if (plain != given.text) std::abort();
  }

  std::string decoded = bytes;
  CHtmlScanner::DecodeEntities(decoded);
  if (decoded.size() > bytes.size()) std::abort();
  return 0;
}
