#pragma once
// The HTML tag scanner: reads a page forward, tag by tag, and hands page
// analysis the id of each tag it knows, the values of that tag's known
// attributes and the text up to a closing tag (title, headings, anchor
// text). Everything else in the page is skipped; no document tree is built.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Tag ids that NextTag reports. An end tag is kHtmlEndTag plus the tag's id.
enum HtmlTagId : uint32_t {
  kHtmlOtherTag = 0,  // any other tag, a comment or a declaration
  kHtmlTitle = 1,
  kHtmlAnchor = 2,
  kHtmlImg = 3,
  kHtmlH1 = 4,
  kHtmlH2 = 5,
  kHtmlH3 = 6,
  kHtmlH4 = 7,
  kHtmlH5 = 8,
  kHtmlH6 = 9,
  kHtmlForm = 10,
  kHtmlApp = 11,
  kHtmlFrame = 12,
  kHtmlBase = 14,
  kHtmlArea = 15,
  kHtmlApplet = 16,
  kHtmlBody = 17,
  kHtmlEmbed = 18,
  kHtmlEndTag = 0xF000,
  kHtmlEndOfFile = 0xFFFF,
};

// Attribute ids of the known tags.
enum HtmlAttrId : uint32_t {
  kHtmlAttrSrc = 1,
  kHtmlAttrIsMap = 2,
  kHtmlAttrMethod = 3,
  kHtmlAttrAction = 4,
  kHtmlAttrHref = 5,
  kHtmlAttrAlt = 6,
  kHtmlAttrName = 8,
  kHtmlAttrClass = 9,
  kHtmlAttrCode = 10,
  kHtmlAttrCodeBase = 11,
  kHtmlAttrBackground = 12,
};

// What a known tag means to page analysis.
enum class HtmlTagRole : uint8_t {
  kNone,
  kTitle,      // the page's title
  kHeading,    // one of its headings
  kBase,       // the address later references resolve against
  kForm,       // a form, whose action is a gateway
  kImage,      // an image the page shows
  kReference,  // a general reference: a page, image, gateway, media file or service
  kFrame,      // a general reference that the page shows in a frame
  kApp,        // an application's source: a media file
  kApplet,     // an applet's code: a media file
  kRoleCount
};

// What an attribute of a known tag gives page analysis.
enum class HtmlAttrUse : uint8_t {
  kAddress,   // the address the tag refers to
  kText,      // the reference's text
  kMapFlag,   // the image is a server-side image map
  kClass,     // the address text an application's reference keeps
  kCodeBase,  // the folder of an applet's code
};

// One known attribute of a tag, with what the tag last read gave for it.
struct HtmlAttrDef {
  uint32_t id = 0;
  HtmlAttrUse use = HtmlAttrUse::kAddress;
  std::string name;
  bool isBoolean = false;  // the attribute takes no value
  bool present = false;    // boolean attributes: given by the tag
  bool valueSet = false;   // valued attributes: the tag gave a value
  std::string value;
};

// One known tag and its known attributes.
struct HtmlTagDef {
  uint32_t id = 0;
  std::string name;
  HtmlTagRole role = HtmlTagRole::kNone;
  bool textToEndTag = false;  // its text runs to its end tag (GetText)
  std::vector<HtmlAttrDef> attrs;
};

// The tags the scanner knows, built once from the tag table.
struct HtmlTagDict {
  std::vector<HtmlTagDef> tags;
};

struct HtmlTextIndex;

// A page's bytes with the scanner's reading position. The whole file is
// read at once; the scanner moves the position forward and sets it back
// after reading ahead for a text. It also keeps what the scanner learnt
// about the page's later parts, so that no page makes scanning quadratic.
class HtmlSource {
 public:
  explicit HtmlSource(std::string bytes);
  ~HtmlSource();
  HtmlSource(HtmlSource&&) noexcept;
  HtmlSource& operator=(HtmlSource&&) noexcept;
  HtmlSource(const HtmlSource&) = delete;
  HtmlSource& operator=(const HtmlSource&) = delete;

  // The file's contents, read in binary; none when it is not a regular file
  // or cannot be opened or read.
  static std::optional<HtmlSource> Open(const std::string& path);

  size_t Position() const { return pos_; }
  size_t Size() const { return bytes_.size(); }

 private:
  friend class CHtmlScanner;

  std::string bytes_;
  size_t pos_ = 0;
  // A comment opened at or after this position has no end: the search for
  // "-->" from here found none.
  size_t noCommentEndFrom_ = std::string::npos;
  // Tags and texts of the whole page, built at the first GetText.
  std::unique_ptr<HtmlTextIndex> textIndex_;
};

class CHtmlScanner {
 public:
  // Longest text GetText gives, and longest token kept inside a tag.
  static constexpr size_t kMaxText = 89;
  static constexpr size_t kMaxToken = 254;
  static constexpr size_t kTokenSlots = 126;

  CHtmlScanner();

  // Reads the next tag: a known tag's id, kHtmlEndTag plus the id for its
  // end tag, kHtmlOtherTag for any other tag, comment or declaration, and
  // kHtmlEndOfFile at the end of the file (also inside a tag).
  uint32_t NextTag(HtmlSource& source);

  // What the current tag gave for an attribute: a boolean attribute gives
  // an empty text when present; a valued attribute its value (an empty
  // value gives an empty text). None when the tag did not give it, or when
  // there is no current tag or it has no such attribute. The text stays
  // valid until the next tag is read.
  std::optional<std::string_view> GetAttr(uint32_t attrId) const;
  // The same for the current tag's attribute of that use.
  std::optional<std::string_view> GetAttr(HtmlAttrUse use) const;

  // What the tag last read means: its role for a known tag's start tag,
  // kNone for anything else (end tags included); whether its text runs to
  // its end tag.
  HtmlTagRole Role() const { return start_ && current_ ? current_->role : HtmlTagRole::kNone; }
  bool TextToEndTag() const { return start_ && current_ && current_->textToEndTag; }

  // The text after the current tag up to the tag `endTagId` (as NextTag
  // reports it), at most kMaxText characters, whitespace collapsed,
  // entities decoded. The reading position, the current tag and its
  // attribute values stay as they were, so the tags inside the text are
  // still met by NextTag.
  std::string GetText(HtmlSource& source, uint32_t endTagId);

  // Decodes character entities in place.
  static void DecodeEntities(std::string& text);

 private:
  // A token of a tag. An over-long token keeps no text: it names no
  // attribute and gives no value.
  struct Token {
    std::string text;
    bool overLong = false;
  };
  struct Identified {
    HtmlTagDef* def = nullptr;
    uint32_t id = kHtmlOtherTag;
  };

  bool ReadTag(HtmlSource& source);
  static bool SkipComment(HtmlSource& source);
  void AddToToken(unsigned char c);
  void StoreToken(bool evenEmpty);
  Identified Identify();
  void TakeAttributes(HtmlTagDef& def);
  const HtmlTextIndex& TextIndex(HtmlSource& source);

  HtmlTagDict dict_;
  std::array<Token, kTokenSlots> slots_;
  Token pending_;  // the token being collected
  size_t tokenCount_ = 0;
  HtmlTagDef* current_ = nullptr;
  bool start_ = false;  // the current tag is a start tag
};
