#include "url/url_parts.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/ascii.h"

namespace {

// ---------------------------------------------------------------------------
// Scheme table, searched in this order.

struct SchemeRow {
  const char* text;
  uint16_t id;
};

constexpr std::array<SchemeRow, 8> kSchemes{{
    {"http", kSchemeHttp},
    {"mailto", kSchemeMailto},
    {"gopher", kSchemeGopher},
    {"ftp", kSchemeFtp},
    {"wais", kSchemeWais},
    {"news", kSchemeNews},
    {"telnet", kSchemeTelnet},
    {"snews", kSchemeSnews},
}};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

uint16_t SchemeIdOfText(std::string_view text) {
  for (const SchemeRow& row : kSchemes) {
    if (text == row.text) return row.id;
  }
  return kSchemeNone;
}

// ---------------------------------------------------------------------------
// Tokenizer: words end at a delimiter; deleted bytes are gone beforehand.

enum Token { kEnd, kDot, kAt, kHash, kSlash, kQuestion, kColon, kTokenCount };

Token TokenOf(char c) {
  switch (c) {
    case '.': return kDot;
    case '@': return kAt;
    case '#': return kHash;
    case '/': return kSlash;
    case '?': return kQuestion;
    case ':': return kColon;
    default: return kTokenCount;  // a word byte
  }
}

// A reference as the web's URL rules take it before parsing: tab, CR and
// LF removed anywhere; blanks and control bytes stripped at both ends;
// every other blank, control byte, 0x7F and byte above it kept as its %XX
// form; backslashes made slashes. `origin` gives, for each byte of the
// result, the position of the byte of the text it came from.
struct CleanText {
  std::string text;
  std::vector<size_t> origin;
};

bool IsBlankOrControl(unsigned char c) { return c <= 0x20; }
bool IsTabOrNewline(unsigned char c) { return c == '\t' || c == '\r' || c == '\n'; }
bool IsEncoded(unsigned char c) { return c <= 0x20 || c >= 0x7F; }

CleanText Clean(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlankOrControl(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && IsBlankOrControl(static_cast<unsigned char>(text[last - 1]))) --last;
  static constexpr char kHex[] = "0123456789ABCDEF";
  CleanText clean;
  clean.text.reserve(last - first);
  clean.origin.reserve(last - first);
  for (size_t at = first; at < last; ++at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (IsTabOrNewline(c)) continue;
    if (IsEncoded(c)) {
      clean.text += '%';
      clean.text += kHex[c >> 4];
      clean.text += kHex[c & 0xF];
      clean.origin.insert(clean.origin.end(), 3, at);
    } else {
      clean.text += c == '\\' ? '/' : static_cast<char>(c);
      clean.origin.push_back(at);
    }
  }
  return clean;
}

// Parser states.
enum State {
  kStart,       // S0
  kAfterScheme, // S1
  kOneSlash,    // S2
  kTwoSlashes,  // S3
  kHost,        // S4: after a dot of the host, or after a user and "@"
  kNameColon,   // S5: two slashes, a name and a colon: user or host unknown
  kPort,        // S6
  kPath,        // S7
  kOpaque,      // S8
  kFragment,    // S9
  kQuery,       // S10
  kStateCount
};

// The parser's actions, by number as the action table gives them.
enum ParseAction : uint8_t {
  kReject = 0,                 // refuses the text
  kEndFile = 1,                // the word is the file; relative; done
  kEndRootFile = 2,            // directory "/", the word the file; relative; done
  kEndHost = 3,                // the pending span and word are the host; done
  kEndPort = 4,                // the word is the port; done
  kEndPath = 5,                // the path ends: directory and file; done
  kEndOpaque = 6,              // the opaque part is the file; done
  kEndFragment = 7,            // the fragment; done
  kEndQuery = 8,               // the query; done
  kStartRelativePath = 9,      // a relative path begins with this word and dot
  kOpaqueGoesOn = 10,          // the opaque part takes the word and delimiter
  kStartOpaque = 11,           // after a scheme: an opaque part; relative
  kSlashedRelativePath = 12,   // a path after one slash; relative
  kHostGoesOn = 13,            // the host takes the word and dot
  kNameGoesOn = 14,            // a name before a colon takes the word and delimiter
  kFragmentGoesOn = 15,        // the fragment takes the word and delimiter
  kQueryGoesOn = 16,           // the query takes the word and delimiter
  kUser = 17,                  // the pending span and word are the user
  kPassword = 18,              // the pending span and word are the password
  kFileThenFragment = 19,      // the word is the file; relative; a fragment follows
  kRootFileThenFragment = 20,  // directory "/", the word the file; relative; a fragment follows
  kHostThenFragment = 21,      // the host; a fragment follows
  kPortThenFragment = 22,      // the port; a fragment follows
  kPathThenFragment = 23,      // the path ends; a fragment follows
  kOpaqueThenFragment = 24,    // the opaque part is the file; a fragment follows
  kFirstSlash = 25,            // a slash at the start: a relative path, or one slash
  kSecondSlash = 26,           // a second slash: an authority, or a path after one slash
  kHostThenPath = 27,          // the host; the path begins
  kPortThenPath = 28,          // the port; the path begins
  kPathGoesOn = 29,            // the path takes the word and delimiter
  kFileThenQuery = 30,         // the word is the file; relative; a query follows
  kRootFileThenQuery = 31,     // directory "/", the word the file; relative; a query follows
  kHostThenQuery = 32,         // the host; a query follows
  kPortThenQuery = 33,         // the port; a query follows
  kPathThenQuery = 34,         // the path ends; a query follows
  kOpaqueThenQuery = 35,       // the opaque part is the file; a query follows
  kScheme = 36,                // the word is the scheme (but "url")
  kUserOrHost = 37,            // after two slashes, a name and a colon: user or host, not yet known
  kHostThenPort = 38,          // the host; its port follows
};

// Action by token (rows) and state (columns S0 to S10).
constexpr ParseAction kActions[kTokenCount][kStateCount] = {
    // END
    {kEndFile, kReject, kEndRootFile, kEndHost, kEndHost, kReject, kEndPort, kEndPath, kEndOpaque,
     kEndFragment, kEndQuery},
    // DOT
    {kStartRelativePath, kStartOpaque, kSlashedRelativePath, kHostGoesOn, kHostGoesOn, kNameGoesOn,
     kReject, kPathGoesOn, kOpaqueGoesOn, kFragmentGoesOn, kQueryGoesOn},
    // AT
    {kPathGoesOn, kUser, kReject, kUser, kReject, kPassword, kReject, kPathGoesOn, kOpaqueGoesOn,
     kFragmentGoesOn, kQueryGoesOn},
    // HASH
    {kFileThenFragment, kFileThenFragment, kRootFileThenFragment, kPathGoesOn, kHostThenFragment,
     kNameGoesOn, kPortThenFragment, kPathThenFragment, kOpaqueThenFragment, kFragmentGoesOn,
     kQueryGoesOn},
    // SLASH
    {kFirstSlash, kFirstSlash, kSecondSlash, kHostThenPath, kHostThenPath, kNameGoesOn,
     kPortThenPath, kPathGoesOn, kPathGoesOn, kFragmentGoesOn, kQueryGoesOn},
    // QUESTION
    {kFileThenQuery, kFileThenQuery, kRootFileThenQuery, kPathGoesOn, kHostThenQuery, kNameGoesOn,
     kPortThenQuery, kPathThenQuery, kOpaqueThenQuery, kFragmentGoesOn, kQueryGoesOn},
    // COLON
    {kScheme, kReject, kReject, kUserOrHost, kHostThenPort, kNameGoesOn, kReject, kPathGoesOn,
     kReject, kFragmentGoesOn, kQueryGoesOn},
};

struct Span {
  size_t start = 0;
  size_t length = 0;
  bool Empty() const { return length == 0; }
  size_t End() const { return start + length; }
};

class Parser {
 public:
  explicit Parser(std::string work) : text_(std::move(work)) {}

  std::optional<UrlParts> Run();
  // Where the password stands in the parsed text, after its ":" (it may
  // be empty).
  bool HasPassword() const { return url_.password.has_value(); }
  size_t PasswordStart() const { return password_.start; }
  size_t PasswordLength() const { return password_.length; }

 private:
  std::string Text(Span s) const { return text_.substr(s.start, s.length); }
  bool AllDigits(Span s) const;

  // P+W: the pending span grows by the word (they are contiguous).
  void TakeWord() {
    if (pending_.Empty()) {
      pending_ = word_;
    } else {
      pending_.length += word_.length;
    }
  }
  // P+W+d: also takes in the delimiter.
  void TakeWordAndDelimiter() {
    TakeWord();
    pending_.length += 1;
  }
  // P takes the "/" before the word, the word and the delimiter.
  void TakeSlashWordDelimiter() { pending_ = Span{word_.start - 1, word_.length + 2}; }
  void SetIfWord(UrlPart& part) const {
    if (!word_.Empty()) part = Text(word_);
  }
  void EndPath(bool wholeEnd);
  bool HostEndsAtOneLabel(Token token);
  bool NameIsHostWithPort(Token token);
  bool Act(ParseAction action, bool& finished);

  std::string text_;
  size_t cursor_ = 0;
  Span word_;
  Span pending_;
  Span password_;  // where the password stands, to leave it out of the given text
  State state_ = kStart;
  UrlParts url_;
};

bool Parser::AllDigits(Span s) const {
  if (s.Empty()) return false;
  for (size_t i = s.start; i < s.End(); ++i) {
    if (text_[i] < '0' || text_[i] > '9') return false;
  }
  return true;
}

// The end of a path (at the end of the text, or at "?" or "#"): the text
// after the last "/" is the file, except a last segment of exactly "." or
// "..", which is a dot segment of the directory. Only a real trailing "/"
// ends the directory.
void Parser::EndPath(bool wholeEnd) {
  TakeWord();
  const std::string path = Text(pending_);
  const size_t cut = path.rfind('/');
  const std::string head = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string tail = cut == std::string::npos ? path : path.substr(cut + 1);
  if (tail == "." || tail == "..") {
    url_.directory = path + "/";
    if (!wholeEnd) url_.file = std::string();
    return;
  }
  if (wholeEnd) {
    if (!tail.empty()) url_.file = tail;
    if (!head.empty()) url_.directory = head;
  } else {
    url_.file = tail;
    url_.directory = head;
  }
}

// "//name?" and "//name#": a host of one label ends at "?" and "#" as it
// does at "/".
bool Parser::HostEndsAtOneLabel(Token token) {
  if (state_ != kTwoSlashes || word_.Empty()) return false;
  if (token != kHash && token != kQuestion) return false;
  url_.host = AsciiLower(Text(word_));
  pending_ = Span{};
  state_ = token == kHash ? kFragment : kQuery;
  return true;
}

// "//name:digits" followed by the end of the text, "/", "?" or "#": the name
// was a host of one label and the digits its port. An "@" right after the
// digits still makes the name a user (the ordinary way through S5).
bool Parser::NameIsHostWithPort(Token token) {
  if (state_ != kNameColon || !pending_.Empty() || !AllDigits(word_)) return false;
  if (token != kEnd && token != kSlash && token != kQuestion && token != kHash) return false;
  url_.host = AsciiLower(*url_.user);
  url_.user.reset();
  url_.port = Text(word_);
  switch (token) {
    case kSlash:
      pending_ = Span{word_.End(), 1};
      state_ = kPath;
      break;
    case kQuestion:
      pending_ = Span{};
      state_ = kQuery;
      break;
    case kHash:
      pending_ = Span{};
      state_ = kFragment;
      break;
    default:
      break;
  }
  return true;
}

std::optional<UrlParts> Parser::Run() {
  for (;;) {
    size_t end = cursor_;
    while (end < text_.size() && TokenOf(text_[end]) == kTokenCount) ++end;
    const Token token = end < text_.size() ? TokenOf(text_[end]) : kEnd;
    word_ = Span{cursor_, end - cursor_};
    cursor_ = end + 1;

    if (NameIsHostWithPort(token)) {
      if (token == kEnd) break;
      continue;
    }
    if (HostEndsAtOneLabel(token)) continue;

    bool finished = false;
    if (!Act(kActions[token][state_], finished)) return std::nullopt;
    if (finished) break;
  }

  // A mailto or news reference is never relative, whatever page holds it; a
  // mailto address taken as one opaque word is a user and a host, split at
  // the last "@".
  if (url_.schemeId == kSchemeMailto || url_.schemeId == kSchemeNews) {
    url_.flags &= uint16_t(~kUrlRelative);
  }
  if (url_.schemeId == kSchemeMailto && !url_.user && !url_.host && !url_.directory &&
      url_.file) {
    const std::string address = *url_.file;
    url_.file.reset();
    const size_t at = address.rfind('@');
    if (at == std::string::npos) {
      url_.user = address;
    } else {
      url_.user = address.substr(0, at);
      url_.host = AsciiLower(address.substr(at + 1));
    }
  }

  std::string given = text_;
  if (url_.password) {
    given.erase(password_.start - 1, password_.length + 1);
  }
  url_.given = WithoutAuthorityPassword(std::move(given));
  return url_;
}

bool Parser::Act(ParseAction action, bool& finished) {
  switch (action) {
    case kReject:
      return false;
    case kEndFile:
      SetIfWord(url_.file);
      url_.flags |= kUrlRelative;
      finished = true;
      break;
    case kEndRootFile:
      SetIfWord(url_.file);
      url_.directory = "/";
      url_.flags |= kUrlRelative;
      finished = true;
      break;
    case kEndHost:
      TakeWord();
      url_.host = AsciiLower(Text(pending_));
      finished = true;
      break;
    case kEndPort:
      SetIfWord(url_.port);
      finished = true;
      break;
    case kEndPath:
      EndPath(true);
      finished = true;
      break;
    case kEndOpaque:
      TakeWord();
      url_.file = Text(pending_);
      finished = true;
      break;
    case kEndFragment:
      TakeWord();
      url_.fragment = Text(pending_);
      finished = true;
      break;
    case kEndQuery:
      TakeWord();
      url_.query = Text(pending_);
      finished = true;
      break;
    case kStartRelativePath:
      TakeWordAndDelimiter();
      url_.flags |= kUrlRelative;
      state_ = kPath;
      break;
    case kOpaqueGoesOn:
      TakeWordAndDelimiter();
      state_ = kOpaque;
      break;
    case kStartOpaque:
      url_.flags |= kUrlRelative;
      TakeWordAndDelimiter();
      state_ = kOpaque;
      break;
    case kSlashedRelativePath:
      TakeSlashWordDelimiter();
      url_.flags |= kUrlRelative;
      state_ = kPath;
      break;
    case kHostGoesOn:
      TakeWordAndDelimiter();
      state_ = kHost;
      break;
    case kNameGoesOn:
      TakeWordAndDelimiter();
      state_ = kNameColon;
      break;
    case kFragmentGoesOn:
      TakeWordAndDelimiter();
      state_ = kFragment;
      break;
    case kQueryGoesOn:
      TakeWordAndDelimiter();
      state_ = kQuery;
      break;
    case kUser:
      TakeWord();
      url_.user = Text(pending_);
      pending_ = Span{};
      state_ = kHost;
      break;
    case kPassword:
      TakeWord();
      url_.password = Text(pending_);
      password_ = pending_;
      pending_ = Span{};
      state_ = kHost;
      break;
    case kFileThenFragment:
    case kFileThenQuery:
      SetIfWord(url_.file);
      pending_ = Span{};
      url_.flags |= kUrlRelative;
      state_ = action == kFileThenFragment ? kFragment : kQuery;
      break;
    case kRootFileThenFragment:
    case kRootFileThenQuery:
      url_.directory = "/";
      SetIfWord(url_.file);
      pending_ = Span{};
      url_.flags |= kUrlRelative;
      state_ = action == kRootFileThenFragment ? kFragment : kQuery;
      break;
    case kHostThenFragment:
    case kHostThenQuery:
      TakeWord();
      url_.host = AsciiLower(Text(pending_));
      pending_ = Span{};
      state_ = action == kHostThenFragment ? kFragment : kQuery;
      break;
    case kPortThenFragment:
    case kPortThenQuery:
      SetIfWord(url_.port);
      pending_ = Span{};
      state_ = action == kPortThenFragment ? kFragment : kQuery;
      break;
    case kPathThenFragment:
    case kPathThenQuery:
      EndPath(false);
      pending_ = Span{};
      state_ = action == kPathThenFragment ? kFragment : kQuery;
      break;
    case kOpaqueThenFragment:
    case kOpaqueThenQuery:
      TakeWord();
      url_.file = Text(pending_);
      pending_ = Span{};
      state_ = action == kOpaqueThenFragment ? kFragment : kQuery;
      break;
    case kFirstSlash:
      if (!word_.Empty()) {
        TakeWordAndDelimiter();
        url_.flags |= kUrlRelative;
        state_ = kPath;
      } else {
        state_ = kOneSlash;
      }
      break;
    case kSecondSlash:
      if (!word_.Empty()) {
        TakeSlashWordDelimiter();
        if (url_.schemeId != kSchemeNews) url_.flags |= kUrlRelative;
        state_ = kPath;
      } else {
        state_ = kTwoSlashes;
      }
      break;
    case kHostThenPath:
      if (!pending_.Empty() || !word_.Empty()) {
        TakeWord();
        url_.host = AsciiLower(Text(pending_));
      }
      pending_ = Span{word_.End(), 1};
      state_ = kPath;
      break;
    case kPortThenPath:
      SetIfWord(url_.port);
      pending_ = Span{word_.End(), 1};
      state_ = kPath;
      break;
    case kPathGoesOn:
      TakeWordAndDelimiter();
      state_ = kPath;
      break;
    case kScheme: {
      const std::string name = AsciiLower(Text(word_));
      if (name == "url") break;  // "URL:" before an address is ignored
      url_.scheme = name;
      url_.schemeId = SchemeIdOfText(name);
      if (url_.schemeId != kSchemeNone) url_.flags |= kUrlKnownScheme | kUrlKnownSchemeBase;
      state_ = kAfterScheme;
      break;
    }
    case kUserOrHost:
      url_.user = Text(word_);
      pending_ = Span{};
      state_ = kNameColon;
      break;
    case kHostThenPort:
      TakeWord();
      url_.host = AsciiLower(Text(pending_));
      pending_ = Span{};
      state_ = kPort;
      break;
    default:
      return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Resolution helpers.

// Drops the directory's trailing "/" (only a real one).
void DropTrailingSlash(std::string& directory) {
  if (!directory.empty() && directory.back() == '/') directory.pop_back();
}

void NormaliseAndDrop(std::string& directory) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  NormaliseDotSegments(directory);
  DropTrailingSlash(directory);
}

}  // namespace

const char* SchemeTextOfId(uint32_t id) {
  for (const SchemeRow& row : kSchemes) {
    if (row.id == id) return row.text;
  }
  return nullptr;
}

std::optional<UrlParts> ParseUrlText(std::string_view text) {
  CleanText clean = Clean(text);
  if (clean.text.size() > kMaxUrlTextLength) return std::nullopt;
  return Parser(std::move(clean.text)).Run();
}

std::string WithoutAuthorityPassword(std::string text) {
  // Blanks and control bytes first, an optional scheme, then "//" and the
  // authority up to "/", "?" or "#".
  size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) <= 0x20) ++at;
  if (at < text.size() && IsAsciiLetter(text[at])) {
    size_t end = at + 1;
    auto inScheme = [](char c) {
      return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    };
    while (end < text.size() && inScheme(text[end])) ++end;
    if (end < text.size() && text[end] == ':') at = end + 1;
  }
  auto isSlash = [](char c) { return c == '/' || c == '\\'; };
  if (at + 1 >= text.size() || !isSlash(text[at]) || !isSlash(text[at + 1])) return text;
  const size_t authority = at + 2;
  const size_t end = std::min(text.find_first_of("/\\?#", authority), text.size());
  const size_t userEnd = text.rfind('@', end == 0 ? 0 : end - 1);
  if (userEnd == std::string::npos || userEnd < authority) return text;
  const size_t colon = text.find(':', authority);
  if (colon < userEnd) text.erase(colon, userEnd - colon);
  return text;
}

namespace {

// One pass of ReferenceWithoutPassword.
std::string WithoutPasswordOnce(const std::string& text) {
  std::string kept = text;
  CleanText clean = Clean(text);
  if (clean.text.size() <= kMaxUrlTextLength) {
    Parser parser(clean.text);
    if (parser.Run() && parser.HasPassword() && parser.PasswordStart() > 0) {
      // From the ":" before the password to its last byte, in the text as
      // written (bytes dropped by the cleaning inside that stretch go too).
      const size_t colon = parser.PasswordStart() - 1;
      const size_t from = clean.origin[colon];
      const size_t to = clean.origin[colon + parser.PasswordLength()];
      kept.erase(from, to - from + 1);
    }
  }
  return WithoutAuthorityPassword(std::move(kept));
}

}  // namespace

std::string ReferenceWithoutPassword(std::string_view text) {
  // Each pass that finds a password makes the text shorter; the text that
  // is left holds none that either reading finds.
  std::string kept(text.substr(0, text.find('\0')));
  for (std::string next = WithoutPasswordOnce(kept); next != kept;
       next = WithoutPasswordOnce(kept)) {
    kept = std::move(next);
  }
  return kept;
}

void NormaliseDotSegments(std::string& directory) {
  // The empty segment before a leading "/" is the root, which ".." never
  // removes.
  const size_t floor = !directory.empty() && directory.front() == '/' ? 1 : 0;
  std::vector<std::string_view> kept;
  std::string_view rest(directory);
  for (size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
    const std::string_view segment = rest.substr(0, slash);
    rest.remove_prefix(slash + 1);
    if (segment == ".") continue;
    if (segment == "..") {
      if (kept.size() > floor) kept.pop_back();
      continue;
    }
    kept.push_back(segment);
  }
  std::string out;
  for (const std::string_view segment : kept) {
    out.append(segment);
    out += '/';
  }
  out.append(rest);
  directory = std::move(out);
}

void ResolveUrlParts(UrlParts& url, const UrlBase* base, const char* defaultFile) {
  if (!base) {
    if (url.directory) NormaliseAndDrop(*url.directory);
    url.canonical = CanonicalUrlText(url);
    return;
  }
  const UrlParts& b = base->base;
  const UrlParts& e = base->effective;
  // An empty reference, or one of only a fragment, is the base document
  // itself, whatever its address has (query included).
  if (!url.scheme && !url.user && !url.password && !url.host && !url.port && !url.directory &&
      !url.file && !url.query) {
    UrlPart given = std::move(url.given);
    UrlPart fragment = std::move(url.fragment);
    url = b;
    url.given = std::move(given);
    url.fragment = std::move(fragment);
    url.flags = uint16_t(kUrlRelative | kUrlSameDocument | (b.flags & kUrlKnownSchemeBase));
    url.canonical = b.canonical.value_or(std::string());
    return;
  }
  const bool ownHost = url.host.has_value();
  const bool ownDirectory = url.directory.has_value();

  if (!url.scheme) {
    url.scheme = b.scheme;
    url.schemeId = b.schemeId;
  }
  // The base's user and password go only with the base's host.
  if (!ownHost && (url.schemeId == kSchemeFtp || url.schemeId == kSchemeMailto) && !url.user) {
    url.user = e.user;
  }
  if (!ownHost && url.schemeId == kSchemeFtp && !url.password) url.password = e.password;
  if (url.schemeId != kSchemeMailto && url.schemeId != kSchemeNews &&
      url.schemeId == b.schemeId && !url.port && e.port && !ownHost) {
    url.port = e.port;
  }
  if (url.schemeId != kSchemeNews && !ownHost) url.host = e.host;
  if (url.schemeId != kSchemeMailto && !url.file) {
    // Only a reference to a fragment of the base document itself takes the
    // base's file; "/#top" names the root folder.
    if (url.fragment && !ownHost && !ownDirectory && e.file) {
      url.file = e.file;
    } else if (defaultFile) {
      url.file = std::string(defaultFile);
    }
  }
  if (!(url.flags & kUrlRelative)) {
    if (url.directory) NormaliseAndDrop(*url.directory);
  } else {
    url.flags |= b.flags & kUrlKnownSchemeBase;
    const std::string own = url.directory.value_or(std::string());
    std::string directory;
    if (e.directory && (own.empty() || own.front() != '/')) {
      directory = *e.directory + "/";
    } else {
      directory = "/";
    }
    directory.append(own, !own.empty() && own.front() == '/' ? 1 : 0, std::string::npos);
    NormaliseAndDrop(directory);
    url.directory = std::move(directory);
  }
  url.canonical = CanonicalUrlText(url);
  if (url.fragment && url.canonical == b.canonical.value_or(std::string())) {
    url.flags |= kUrlSameDocument;
  }
}

std::string CanonicalUrlText(const UrlParts& url) {
  std::string out;
  if (url.scheme) out += *url.scheme + ":";
  if (url.host && url.schemeId != kSchemeMailto && url.schemeId != kSchemeNews) out += "//";
  if (url.user) out += *url.user + "@";
  if (url.host) out += *url.host;
  if (url.port) out += ":" + *url.port;
  if (url.directory) {
    // Without a host, a path that begins with "//" would read back as an
    // authority (and a user with a password); "/." keeps it a path.
    const std::string& dir = *url.directory;
    if (!url.host && (dir == "/" || dir.compare(0, 2, "//") == 0)) out += "/.";
    out += *url.directory + "/";
  } else if (!url.file && url.schemeId == kSchemeHttp) {
    out += "/";
  }
  if (url.file) {
    if (!url.directory && url.schemeId != kSchemeNews) out += "/";
    out += *url.file;
  }
  return out;
}
