#include "html/html_scanner.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "platform/ascii.h"
#include "platform/files.h"

// Every tag of the page and the text outside tags, whitespace collapsed over
// the whole page. A text from any tag up to any later tag is then a slice of
// `text`, which keeps GetText linear however the page is built.
struct HtmlTextIndex {
  struct Tag {
    size_t start;   // position of its "<"
    size_t textAt;  // length of `text` before it
    uint32_t id;    // as NextTag reports it; kHtmlEndOfFile: the file ends inside
  };
  std::vector<Tag> tags;
  std::string text;
  std::map<uint32_t, std::vector<size_t>> tagsById;  // places in `tags`
};

namespace {

// The tag table: one row per attribute; a tag's rows follow each other and
// give its role and whether its text runs to its end tag.
struct TagRow {
  const char* tag;
  uint32_t tagId;
  HtmlTagRole role;
  bool textToEndTag;
  const char* attr;  // none: the tag has no attributes
  uint32_t attrId;
  HtmlAttrUse use;
  bool isBoolean;
};

using Role = HtmlTagRole;
using Use = HtmlAttrUse;

constexpr TagRow kTagTable[] = {
    {"TITLE", kHtmlTitle, Role::kTitle, true, nullptr, 0, Use::kText, false},
    {"H1", kHtmlH1, Role::kHeading, true, nullptr, 0, Use::kText, false},
    {"H2", kHtmlH2, Role::kHeading, true, nullptr, 0, Use::kText, false},
    {"H3", kHtmlH3, Role::kHeading, true, nullptr, 0, Use::kText, false},
    {"H4", kHtmlH4, Role::kHeading, true, nullptr, 0, Use::kText, false},
    {"H5", kHtmlH5, Role::kHeading, true, nullptr, 0, Use::kText, false},
    {"H6", kHtmlH6, Role::kHeading, true, nullptr, 0, Use::kText, false},
    {"IMG", kHtmlImg, Role::kImage, false, "ISMAP", kHtmlAttrIsMap, Use::kMapFlag, true},
    {"IMG", kHtmlImg, Role::kImage, false, "SRC", kHtmlAttrSrc, Use::kAddress, false},
    {"IMG", kHtmlImg, Role::kImage, false, "ALT", kHtmlAttrAlt, Use::kText, false},
    {"FORM", kHtmlForm, Role::kForm, false, "ACTION", kHtmlAttrAction, Use::kAddress, false},
    {"FORM", kHtmlForm, Role::kForm, false, "METHOD", kHtmlAttrMethod, Use::kText, false},
    {"FRAME", kHtmlFrame, Role::kFrame, false, "NAME", kHtmlAttrName, Use::kText, false},
    {"FRAME", kHtmlFrame, Role::kFrame, false, "SRC", kHtmlAttrSrc, Use::kAddress, false},
    {"A", kHtmlAnchor, Role::kReference, true, "HREF", kHtmlAttrHref, Use::kAddress, false},
    {"APP", kHtmlApp, Role::kApp, false, "SRC", kHtmlAttrSrc, Use::kAddress, false},
    {"APP", kHtmlApp, Role::kApp, false, "CLASS", kHtmlAttrClass, Use::kClass, false},
    {"BASE", kHtmlBase, Role::kBase, false, "HREF", kHtmlAttrHref, Use::kAddress, false},
    {"AREA", kHtmlArea, Role::kReference, false, "HREF", kHtmlAttrHref, Use::kAddress, false},
    {"AREA", kHtmlArea, Role::kReference, false, "ALT", kHtmlAttrAlt, Use::kText, false},
    {"APPLET", kHtmlApplet, Role::kApplet, false, "CODE", kHtmlAttrCode, Use::kAddress, false},
    {"APPLET", kHtmlApplet, Role::kApplet, false, "CODEBASE", kHtmlAttrCodeBase, Use::kCodeBase,
     false},
    {"BODY", kHtmlBody, Role::kImage, false, "BACKGROUND", kHtmlAttrBackground, Use::kAddress,
     false},
    {"EMBED", kHtmlEmbed, Role::kReference, false, "SRC", kHtmlAttrSrc, Use::kAddress, false},
};
static_assert(std::size(kTagTable) == 24);

bool IsBlank(unsigned char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Adds text outside tags with tabs, line feeds and carriage returns made
// spaces and no space at the start or after another space.
void AppendCollapsed(std::string& text, std::string_view bytes) {
  for (unsigned char c : bytes) {
    if (IsBlank(c)) {
      if (text.empty() || text.back() == ' ') continue;
      c = ' ';
    }
    text.push_back(static_cast<char>(c));
  }
}

}  // namespace

HtmlSource::HtmlSource(std::string bytes) : bytes_(std::move(bytes)) {}
HtmlSource::~HtmlSource() = default;
HtmlSource::HtmlSource(HtmlSource&&) noexcept = default;
HtmlSource& HtmlSource::operator=(HtmlSource&&) noexcept = default;

std::optional<HtmlSource> HtmlSource::Open(const std::string& path) {
  std::string bytes;
  if (!ReadRegularFile(path, bytes)) return std::nullopt;
  return HtmlSource(std::move(bytes));
}

CHtmlScanner::CHtmlScanner() {
  for (const TagRow& row : kTagTable) {
    auto def = std::find_if(dict_.tags.begin(), dict_.tags.end(),
                            [&](const HtmlTagDef& d) { return d.id == row.tagId; });
    if (def == dict_.tags.end()) {
      dict_.tags.push_back(HtmlTagDef{row.tagId, row.tag, row.role, row.textToEndTag, {}});
      def = std::prev(dict_.tags.end());
    }
    if (row.attr) {
      HtmlAttrDef attr;
      attr.id = row.attrId;
      attr.use = row.use;
      attr.name = row.attr;
      attr.isBoolean = row.isBoolean;
      def->attrs.push_back(std::move(attr));
    }
  }
}

void CHtmlScanner::AddToToken(unsigned char c) {
  if (pending_.overLong) return;
  pending_.text.push_back(static_cast<char>(c));
  if (pending_.text.size() > kMaxToken) {
    pending_.overLong = true;
    pending_.text.clear();
  }
}

// Stores the pending token into the next slot (wrapping after the last) and
// starts a new one.
void CHtmlScanner::StoreToken(bool evenEmpty) {
  if (evenEmpty || pending_.overLong || !pending_.text.empty()) {
    if (tokenCount_ == kTokenSlots) tokenCount_ = 0;
    Token& slot = slots_[tokenCount_++];
    slot.text.assign(pending_.text);
    slot.overLong = pending_.overLong;
  }
  pending_.text.clear();
  pending_.overLong = false;
}

// Tokenises a tag from the byte after its "<" to the ">" that ends it (or
// the end of a comment). False when the file ends inside.
bool CHtmlScanner::ReadTag(HtmlSource& source) {
  const std::string& bytes = source.bytes_;
  tokenCount_ = 0;
  pending_.text.clear();
  pending_.overLong = false;
  bool inQuotes = false;
  bool declaration = false;
  int dashes = 0;
  int previous = -1;
  for (size_t index = 0; source.pos_ < bytes.size(); ++index) {
    const auto c = static_cast<unsigned char>(bytes[source.pos_++]);
    if (index == 0 && c == '!') declaration = true;
    if (declaration && index < 4 && c == '-') {
      if (++dashes == 2) {
        pending_.text = "!--";
        StoreToken(true);
        return SkipComment(source);
      }
      previous = c;
      continue;
    }
    if (c == '"') {
      if (inQuotes) StoreToken(true);
      inQuotes = !inQuotes;
    } else if (IsBlank(c)) {
      if (!inQuotes) {
        StoreToken(false);
      } else if (previous != c) {
        AddToToken(' ');
      }
    } else if (c == '=' && !inQuotes) {
      StoreToken(false);
      pending_.text = "=";
      StoreToken(true);
    } else if (c == '>') {
      StoreToken(false);
      return true;
    } else {
      AddToToken(c);
    }
    previous = c;
  }
  return false;
}

// Skips a comment up to the next run of two or more dashes and ">". A
// comment without that end ends after its first ">"; without any ">" the
// file has ended (false).
bool CHtmlScanner::SkipComment(HtmlSource& source) {
  const std::string& bytes = source.bytes_;
  const size_t from = source.pos_;
  if (from < source.noCommentEndFrom_) {
    size_t dashes = 0;
    for (size_t i = from; i < bytes.size(); ++i) {
      if (bytes[i] == '-') {
        ++dashes;
      } else if (bytes[i] == '>' && dashes >= 2) {
        source.pos_ = i + 1;
        return true;
      } else {
        dashes = 0;
      }
    }
    // No comment end from here on: none from any later place either.
    source.noCommentEndFrom_ = from;
  }
  const size_t close = bytes.find('>', from);
  if (close == std::string::npos) {
    source.pos_ = bytes.size();
    return false;
  }
  source.pos_ = close + 1;
  return true;
}

CHtmlScanner::Identified CHtmlScanner::Identify() {
  if (tokenCount_ == 0 || slots_[0].overLong) return {};
  std::string_view name = slots_[0].text;
  const bool endTag = !name.empty() && name.front() == '/';
  if (endTag) name.remove_prefix(1);
  for (HtmlTagDef& def : dict_.tags) {
    if (EqualsNoCase(def.name, name)) return {&def, endTag ? kHtmlEndTag + def.id : def.id};
  }
  return {};
}

// Takes the tag's known attributes from its tokens: a name, and for a
// valued attribute "=" and the value.
void CHtmlScanner::TakeAttributes(HtmlTagDef& def) {
  for (HtmlAttrDef& attr : def.attrs) {
    attr.present = false;
    attr.valueSet = false;
  }
  for (size_t i = 1; i < tokenCount_; ++i) {
    const Token& token = slots_[i];
    if (token.overLong) continue;
    const auto attr = std::find_if(def.attrs.begin(), def.attrs.end(), [&](const HtmlAttrDef& a) {
      return EqualsNoCase(a.name, token.text);
    });
    if (attr == def.attrs.end()) continue;
    if (attr->isBoolean) {
      attr->present = true;
      continue;
    }
    if (i + 2 < tokenCount_ && !slots_[i + 1].overLong && slots_[i + 1].text == "=") {
      const Token& value = slots_[i + 2];
      if (!value.overLong) {
        attr->value.assign(value.text);
        attr->valueSet = true;
      }
      i += 2;
    }
  }
}

uint32_t CHtmlScanner::NextTag(HtmlSource& source) {
  const size_t open = source.bytes_.find('<', source.pos_);
  if (open == std::string::npos) {
    source.pos_ = source.bytes_.size();
    current_ = nullptr;
    return kHtmlEndOfFile;
  }
  source.pos_ = open + 1;
  if (!ReadTag(source)) {
    current_ = nullptr;
    return kHtmlEndOfFile;
  }
  const Identified tag = Identify();
  current_ = tag.def;
  start_ = tag.def && tag.id < kHtmlEndTag;
  if (tag.def) TakeAttributes(*tag.def);
  return tag.id;
}

namespace {

std::optional<std::string_view> ValueOf(const HtmlAttrDef& attr) {
  if (attr.isBoolean) return attr.present ? std::optional<std::string_view>("") : std::nullopt;
  return attr.valueSet ? std::optional<std::string_view>(attr.value) : std::nullopt;
}

}  // namespace

std::optional<std::string_view> CHtmlScanner::GetAttr(uint32_t attrId) const {
  if (!current_) return std::nullopt;
  for (const HtmlAttrDef& attr : current_->attrs) {
    if (attr.id == attrId) return ValueOf(attr);
  }
  return std::nullopt;
}

std::optional<std::string_view> CHtmlScanner::GetAttr(HtmlAttrUse use) const {
  if (!current_) return std::nullopt;
  for (const HtmlAttrDef& attr : current_->attrs) {
    if (attr.use == use) return ValueOf(attr);
  }
  return std::nullopt;
}

// Reads the whole page once, tag by tag as NextTag does, keeping the reading
// position. The tag slots are reused; the current tag and its attributes
// are left as they are.
const HtmlTextIndex& CHtmlScanner::TextIndex(HtmlSource& source) {
  if (source.textIndex_) return *source.textIndex_;
  auto index = std::make_unique<HtmlTextIndex>();
  const std::string& bytes = source.bytes_;
  const size_t saved = source.pos_;
  source.pos_ = 0;
  for (;;) {
    const size_t open = bytes.find('<', source.pos_);
    const size_t textEnd = open == std::string::npos ? bytes.size() : open;
    AppendCollapsed(index->text,
                    std::string_view(bytes).substr(source.pos_, textEnd - source.pos_));
    if (open == std::string::npos) break;
    source.pos_ = open + 1;
    const bool complete = ReadTag(source);
    const uint32_t id = complete ? Identify().id : kHtmlEndOfFile;
    index->tagsById[id].push_back(index->tags.size());
    index->tags.push_back({open, index->text.size(), id});
    if (!complete) break;
  }
  source.pos_ = saved;
  source.textIndex_ = std::move(index);
  return *source.textIndex_;
}

std::string CHtmlScanner::GetText(HtmlSource& source, uint32_t endTagId) {
  const size_t from = source.pos_;
  if (from >= source.bytes_.size()) return {};
  const HtmlTextIndex& index = TextIndex(source);
  // The reading position is the end of a tag (or the start of the file):
  // the text from here begins where the text after the tag before begins.
  const auto next = static_cast<size_t>(
      std::lower_bound(index.tags.begin(), index.tags.end(), from,
                       [](const HtmlTextIndex::Tag& tag, size_t pos) { return tag.start < pos; }) -
      index.tags.begin());
  const size_t first = next == 0 ? 0 : index.tags[next - 1].textAt;
  // The text ends at the first requested end tag, or at a tag that cannot be
  // read, or at the end of the file.
  size_t last = index.text.size();
  for (const uint32_t stop : {endTagId, static_cast<uint32_t>(kHtmlEndOfFile)}) {
    const auto places = index.tagsById.find(stop);
    if (places == index.tagsById.end()) continue;
    const auto at = std::lower_bound(places->second.begin(), places->second.end(), next);
    if (at != places->second.end()) last = std::min(last, index.tags[*at].textAt);
  }
  std::string_view span = std::string_view(index.text).substr(first, last - first);
  if (!span.empty() && span.front() == ' ') span.remove_prefix(1);
  span = span.substr(0, kMaxText);
  while (!span.empty() && span.back() == ' ') span.remove_suffix(1);
  std::string text(span);
  DecodeEntities(text);
  return text;
}
