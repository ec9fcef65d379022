#pragma once
// URL records. A CUrl is one parsed address, resolved against the page that
// holds it, with the canonical text by which two addresses are one and the
// redirect chain of the addresses that really answered. CObjectUrl adds what
// a fetch learnt about the object's document. With an owner table, every
// text lives in the table's string pool; without one, the URL keeps its own
// copies. A password never goes into a pool or into any text: the URL holds
// it in memory only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "model/results.h"
#include "url/url_parts.h"
#include "url/url_text.h"

class CUrlTable;
struct MapObject;

class CUrl {
 public:
  explicit CUrl(CUrlTable* owner = nullptr);
  virtual ~CUrl();
  CUrl(const CUrl&) = delete;
  CUrl& operator=(const CUrl&) = delete;

  // Parses text and resolves it against base (when given) with the default
  // file name (when given). An absent text gives base itself; a refused text
  // gives null. With an owner table the result is the URL registered under
  // the same identity (then the caller deletes this one), else this URL, now
  // registered.
  CUrl* Parse(const char* text, CUrl* base, const char* defaultFile);

  // Same scheme id and the same canonical text.
  bool IsEqual(const CUrl& other) const;
  // Whether this address lies on the host and port of base's effective URL
  // and in or below its directory.
  bool IsWithin(const CUrl& base) const;
  // prefix (without a trailing "/"), the directory, "/", the file or else the
  // default name, each %XX of the address taken back to its byte. Empty when
  // the path would hold a NUL or a "." or ".." segment.
  std::string PathText(const char* prefix, const char* defaultName) const;

  // Appends the absolute address text to the redirect chain when it parses.
  void AddRedirect(const char* text);
  // Appends the text resolved against base (a Location relative to the
  // address that sent it) when it parses.
  void AddRedirect(const char* text, CUrl* base);
  // The last URL of the redirect chain: the address that really answered.
  const CUrl& Effective() const;
  uint16_t EffectiveFlags() const { return Effective().Flags(); }

  // Completes a URL read from a map document's URL record: one without a
  // scheme text takes that of its scheme id.
  void CompleteRecord();

  uint16_t Flags() const { return flags_; }
  uint16_t SchemeId() const { return schemeId_; }
  const char* CanonicalText() const { return canonical_.Get(); }
  const char* GivenText() const { return given_.Get(); }
  const char* Scheme() const { return scheme_.Get(); }
  const char* User() const { return user_.Get(); }
  // In memory only; for fetches of this URL's own host and port.
  const char* Password() const { return password_ ? password_->c_str() : nullptr; }
  const char* Host() const { return host_.Get(); }
  const char* Port() const { return port_.Get(); }
  const char* Directory() const { return directory_.Get(); }
  const char* File() const { return file_.Get(); }
  const char* Query() const { return query_.Get(); }
  const char* Fragment() const { return fragment_.Get(); }
  const CUrl* Next() const { return next_.get(); }
  CUrlTable* Owner() const { return owner_; }

 protected:
  // Stores a text in the owner's pool, or as this URL's own copy.
  void Keep(UrlText& field, const UrlPart& value);
  StringPool* Pool() const;

 private:
  friend class CUrlTable;         // forgets itself as owner when it goes first
  friend struct UrlRecordFields;  // a map document's URL record (document/record_fields.cpp)

  UrlParts Parts() const;
  void Store(const UrlParts& parts);

  CUrlTable* owner_;
  CUrl* chainNext_ = nullptr;  // the next URL of its bucket in the owner table
  uint16_t flags_ = 0;
  uint16_t schemeId_ = kSchemeNone;
  uint32_t hash_ = 0;  // of the canonical text it was registered under
  UrlText canonical_;
  UrlText given_;
  UrlText scheme_;
  UrlText user_;
  std::optional<std::string> password_;
  UrlText host_;
  UrlText port_;
  UrlText directory_;
  UrlText file_;
  UrlText query_;
  UrlText fragment_;
  std::unique_ptr<CUrl> next_;
};

class CObjectUrl : public CUrl {
 public:
  explicit CObjectUrl(CUrlTable* owner = nullptr);

  // CUrl::Parse; a new registered URL also takes its content kind and MIME
  // text from its file name and query.
  CUrl* Parse(const char* text, CUrl* base, const char* defaultFile);

  // CUrl::CompleteRecord; a URL without a MIME text takes that of its
  // content kind.
  void CompleteRecord();

  const char* MimeText() const { return mime_.Get(); }
  // The MIME text a record of this URL holds: its own, or for a URL without
  // one (never parsed) the MIME type of its content kind, which is what a
  // reader of the record fills in; so a map reads back as it was written.
  const char* RecordedMimeText() const;
  void SetMimeText(const char* text);

  uint32_t status = kStatusNoAnswer;  // a FetchStatus, or the HTTP status of the last fetch
  MapObject* object = nullptr;  // the map object that owns this URL
  uint32_t contentKind = 0;
  int32_t date = -1;  // last modification, calendar time; -1 unknown
  uint32_t size = 0;  // bytes; 0 unknown

 private:
  friend struct UrlRecordFields;

  UrlText mime_;
};
