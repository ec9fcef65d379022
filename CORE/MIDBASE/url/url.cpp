/*
 * Turns address text into a resolved URL record and answers questions about it. Parse is the
 * centre: the text is split into parts, resolved against the base's own and effective addresses,
 * stored field by field and, with an owner table, registered under its canonical text.
 * CObjectUrl::Parse then adds a content kind and MIME text. AddRedirect grows a chain of owned
 * URLs whose last link, given by Effective, stands in for the address when later references are
 * resolved or compared.
 */
#include "url/url.h"

#include <cstring>
#include <string_view>

#include "types/content_types.h"
#include "url/url_table.h"

namespace {

// Keeps null apart from "": a null text becomes an absent part, an empty one a part that is
// present but empty.
UrlPart PartOf(const char* text) { return text ? UrlPart(text) : UrlPart(); }

// An absent or empty port compares as "80", so for IsWithin a host written with ":80" and the same
// host without a port agree.
std::string_view PortOrDefault(const char* port) {
  return port && *port ? std::string_view(port) : std::string_view("80");
}

// The content kind of an object URL: by its file name, an http address
// without one being a page; an address with a query is a gateway's answer
// unless the name already says gateway.
uint32_t ContentKindOfUrl(const char* file, uint16_t schemeId, const char* query) {
  LinkContentTypes();
  uint32_t kind =
      ContentKindOfFileName(file, schemeId == kSchemeHttp ? kContentHtml : kContentUnknown);
  if (query && *query && (kind < 0x3000 || kind > 0x3FFF)) kind = kContentGateway;
  return kind;
}

const char* MimeTextOfKind(uint32_t kind) {
  LinkContentTypes();
  return MimeTypeOfKind(kind);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes every %XX of `text` back to its byte; false when one is a NUL.
bool PercentDecode(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    // Both digits must lie inside the text, so a cut-off "%4" at the end stays as written. Decoded
    // bytes are not read again: "%2541" gives "%41", not "A".
    const int high = at + 2 < text.size() && text[at] == '%' ? HexValue(text[at + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[at + 2]) : -1;
    if (low < 0) {
      out += text[at];
      continue;
    }
    const char byte = static_cast<char>(high * 16 + low);
    if (byte == '\0') return false;
    out += byte;
    at += 2;
  }
  text = std::move(out);
  return true;
}

bool IsDotSegment(std::string_view segment) { return segment == "." || segment == ".."; }

// Works on decoded text, since "%2e%2e" shows itself as ".." only then. The loop tests the
// segments that end in "/"; the last one has no slash and is tested after it.
bool HasDotSegment(std::string_view path) {
  for (size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/')) {
    if (IsDotSegment(path.substr(0, slash))) return true;
    path.remove_prefix(slash + 1);
  }
  return IsDotSegment(path);
}

}  // namespace

CUrl::CUrl(CUrlTable* owner) : owner_(owner) {}

CUrl::~CUrl() {
  // The chain is taken apart one by one, so that a long one cannot exhaust
  // the stack.
  for (std::unique_ptr<CUrl> link = std::move(next_); link;) link = std::move(link->next_);
  // The table links its URLs by raw pointers, so a registered URL has to leave it before its
  // memory goes.
  if (owner_) owner_->Remove(this);
}

StringPool* CUrl::Pool() const { return owner_ ? owner_->Pool() : nullptr; }

void CUrl::Keep(UrlText& field, const UrlPart& value) { field.Set(Pool(), value); }

// The password is copied too, because a reference without a host can inherit it from an ftp base.
// Parts must therefore not be written out as they are.
UrlParts CUrl::Parts() const {
  UrlParts parts;
  parts.flags = flags_;
  parts.schemeId = schemeId_;
  parts.given = given_.Value();
  parts.canonical = canonical_.Value();
  parts.scheme = scheme_.Value();
  parts.user = user_.Value();
  parts.password = password_;
  parts.host = host_.Value();
  parts.port = port_.Value();
  parts.directory = directory_.Value();
  parts.file = file_.Value();
  parts.query = query_.Value();
  parts.fragment = fragment_.Value();
  return parts;
}

void CUrl::Store(const UrlParts& parts) {
  flags_ = parts.flags;
  schemeId_ = parts.schemeId;
  Keep(canonical_, parts.canonical);
  Keep(given_, parts.given);
  Keep(scheme_, parts.scheme);
  Keep(user_, parts.user);
  // Assigned directly, as Keep would place it in the owner's string pool.
  password_ = parts.password;
  Keep(host_, parts.host);
  Keep(port_, parts.port);
  Keep(directory_, parts.directory);
  Keep(file_, parts.file);
  Keep(query_, parts.query);
  Keep(fragment_, parts.fragment);
}

CUrl* CUrl::Parse(const char* text, CUrl* base, const char* defaultFile) {
  if (!text) return base;
  std::optional<UrlParts> parts = ParseUrlText(text);
  // A refusal returns before anything is changed, so this URL keeps its old parts and its place in
  // the table.
  if (!parts) return nullptr;
  if (base) {
    const UrlParts baseParts = base->Parts();
    const UrlParts effectiveParts = base->Effective().Parts();
    const UrlBase resolveBase{baseParts, effectiveParts};
    ResolveUrlParts(*parts, &resolveBase, defaultFile);
  } else {
    ResolveUrlParts(*parts, nullptr, defaultFile);
  }
  // A URL is registered under its canonical text: it leaves its table
  // before that text changes.
  if (owner_) owner_->Remove(this);
  Store(*parts);
  return owner_ ? owner_->FindOrAdd(this) : this;
}

bool CUrl::IsEqual(const CUrl& other) const {
  const char* a = CanonicalText() ? CanonicalText() : "";
  const char* b = other.CanonicalText() ? other.CanonicalText() : "";
  return schemeId_ == other.schemeId_ && std::strcmp(a, b) == 0;
}

bool CUrl::IsWithin(const CUrl& base) const {
  const CUrl& site = base.Effective();
  if (!Host() || !site.Host() || std::strcmp(Host(), site.Host()) != 0) return false;
  if (PortOrDefault(Port()) != PortOrDefault(site.Port())) return false;
  if (!Directory() || !site.Directory()) return true;
  const std::string_view directory(Directory());
  std::string_view top(site.Directory());
  // Without its trailing "/", a top of "/docs" takes in "/docs" and "/docs/a", while the check of
  // the next character keeps out "/docs2".
  if (!top.empty() && top.back() == '/') top.remove_suffix(1);
  return directory.substr(0, top.size()) == top &&
         (directory.size() == top.size() || directory[top.size()] == '/');
}

std::string CUrl::PathText(const char* prefix, const char* defaultName) const {
  std::string below;
  if (const char* directory = Directory()) {
    if (*directory && *directory != '/') below += '/';
    below += directory;
  }
  below += '/';
  if (File() && *File()) {
    below += File();
  } else if (defaultName) {
    below += defaultName;
  }
  // A file's name is its address's path with every %XX taken back to its
  // byte ("a%20b.html" names "a b.html"); a name that would hold a NUL, or
  // a "." or ".." segment once decoded, names no file.
  if (!PercentDecode(below) || HasDotSegment(below)) return std::string();
  // The prefix is joined after decoding and checking, so it is used as given. Prefix "/maps/",
  // directory "/a%20b" and default name "index.html" give "/maps/a b/index.html".
  std::string path = prefix && *prefix ? prefix : "/";
  if (path.back() == '/') path.pop_back();
  return path + below;
}

void CUrl::AddRedirect(const char* text) { AddRedirect(text, nullptr); }

void CUrl::AddRedirect(const char* text, CUrl* base) {
  auto target = std::make_unique<CUrl>();
  // The target has no owner, so success returns the target itself. A refused text returns null and
  // a null text returns base; either way the target is dropped and the chain stays as it was.
  if (target->Parse(text, base, nullptr) != target.get()) return;
  CUrl* last = this;
  while (last->next_) last = last->next_.get();
  last->next_ = std::move(target);
}

const CUrl& CUrl::Effective() const {
  const CUrl* url = this;
  while (url->next_) url = url->next_.get();
  return *url;
}

CObjectUrl::CObjectUrl(CUrlTable* owner) : CUrl(owner) {}

void CUrl::CompleteRecord() {
  if (!Scheme()) Keep(scheme_, PartOf(SchemeTextOfId(schemeId_)));
}

void CObjectUrl::CompleteRecord() {
  CUrl::CompleteRecord();
  if (!MimeText()) SetMimeText(MimeTextOfKind(contentKind));
}

const char* CObjectUrl::RecordedMimeText() const {
  return MimeText() ? MimeText() : MimeTextOfKind(contentKind);
}

void CObjectUrl::SetMimeText(const char* text) {
  Keep(mime_, PartOf(text));
}

CUrl* CObjectUrl::Parse(const char* text, CUrl* base, const char* defaultFile) {
  CUrl* result = CUrl::Parse(text, base, defaultFile);
  // When Parse hands back another URL, that one keeps the kind and MIME text it has, and this one
  // is left without new ones.
  if (result == this) {
    // The file name comes from the end of the redirect chain, the scheme id and query from this
    // URL's own address.
    contentKind = ContentKindOfUrl(Effective().File(), SchemeId(), Query());
    SetMimeText(MimeTextOfKind(contentKind));
  }
  return result;
}
