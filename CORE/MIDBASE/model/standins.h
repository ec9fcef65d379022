#pragma once
// The smallest forms of the engine's URL records, object types, HTML scanner,
// filters, label set, robots rules and work records that the map model needs
// while those modules are built. Each keeps the name and the interface its
// module gives; the module's own header takes this one's place.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StringPool;
struct MapObject;

// ---- URL records -------------------------------------------------------

class CUrlTable;

// A parsed address: scheme, host, directory (no trailing slash, empty for the
// root) and file, compared by scheme id and canonical text. Query and
// fragment are dropped; dot segments are kept as written.
class CUrl {
 public:
  explicit CUrl(CUrlTable* table = nullptr) : owner(table) {}
  CUrl(const CUrl&) = delete;
  CUrl& operator=(const CUrl&) = delete;
  virtual ~CUrl();

  // Parses `text` resolved against `base`, with `defaultFile` for an address
  // without a file. Returns the base for no text, null for a text that does
  // not parse, the equal URL already registered in the owner table, or this
  // URL (registered in the owner table, when there is one).
  CUrl* Parse(const char* text, CUrl* base, const char* defaultFile);
  bool IsEqual(const CUrl& other) const;
  // True when this URL has a host, it is the host of the base's effective
  // URL, and this directory begins with that URL's directory (when both have
  // one).
  bool IsWithin(const CUrl& base) const;
  // The prefix ("/" when none) without a trailing "/", the directory, "/",
  // then the file, else the default name, else nothing.
  std::string PathText(const char* prefix, const char* defaultName) const;
  // Appends the absolute address `text` to the redirect chain.
  void AddRedirect(const char* text);
  // The last URL of the redirect chain: the address that really answered.
  const CUrl& Effective() const;

  CUrlTable* owner;
  uint16_t schemeId = 0;  // 1 http, 2 mailto, 3 gopher, 4 ftp, 5 wais, 6 news, 7 telnet, 8 snews
  std::string canonical;
  std::string scheme;
  std::string host;
  std::string directory;
  std::string file;
  std::unique_ptr<CUrl> next;  // the redirect chain
};

// The URL of a map object, with what a fetch learnt of it.
class CObjectUrl : public CUrl {
 public:
  using CUrl::CUrl;

  uint32_t status = 111;
  MapObject* object = nullptr;  // the map object that owns this URL
  uint32_t contentKind = 0;
  std::string mimeText;
  int32_t date = -1;
  uint32_t size = 0;
};

// The URLs of one map, one record per address. The table owns no URL.
class CUrlTable {
 public:
  explicit CUrlTable(StringPool* textPool) : pool(textPool) {}
  CUrlTable(const CUrlTable&) = delete;
  CUrlTable& operator=(const CUrlTable&) = delete;
  virtual ~CUrlTable() = default;

  // The registered URL equal to `url`, else `url`, now registered.
  CUrl* FindOrAdd(CUrl* url);
  // Takes this very record out of the table; others are ignored.
  void Remove(const CUrl* url);

  StringPool* pool;

 private:
  std::vector<CUrl*> urls_;
};

// ---- Object types ------------------------------------------------------

struct ObjectTypeEntry;

// Keeps a map object's display type.
struct ObjectTypeHolder {
  const ObjectTypeEntry* entry = nullptr;
};

// Stores the display type of `object` in `holder`; true when one was found.
// No display type is registered yet: the holder stays empty.
bool AssignObjectType(ObjectTypeHolder* holder, const MapObject* object);

// ---- HTML scanner ------------------------------------------------------

class CHtmlScanner {};

// ---- Filters and labels ------------------------------------------------

// Per display type, whether objects and links to them are shown. Without
// entries nothing is shown.
class CTypeFlagSet {
 public:
  bool IsVisible(const MapObject* object, bool asRoute) const;
};

class CDisplayFilter : public CTypeFlagSet {
 public:
  int InitDefaults() { return 0; }
};

class CPublishFilter : public CTypeFlagSet {
 public:
  int InitDefaults() { return 0; }
};

class CSearchFilter : public CTypeFlagSet {
 public:
  int InitDefaults() { return 0; }
};

class CLabelSet {
 public:
  int InitDefaults() { return 0; }
};

// ---- Robots rules, work records, field types -----------------------------

class CRobotRules {};
struct CompareWorkRecord {};
struct VerifyWorkRecord {};
struct FieldTypeTable;
