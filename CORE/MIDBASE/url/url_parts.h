#pragma once
// The parts of an address as plain values: what the parser takes out of a
// reference, what resolution against a base fills in, and the canonical text
// built from them. CUrl keeps these parts in its owner's string pool; this
// layer knows nothing of pools.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Flags of a URL.
enum UrlFlag : uint16_t {
  kUrlKnownScheme = 0x01,     // the scheme is one of the scheme table
  kUrlKnownSchemeBase = 0x02, // set with 0x01; a relative reference inherits it
  kUrlSameDocument = 0x04,    // the very document of its base: an empty reference, or a fragment
  kUrlRelative = 0x08,        // no authority part: the path joins the base's
};

// Scheme ids of the scheme table.
enum UrlScheme : uint16_t {
  kSchemeNone = 0,
  kSchemeHttp = 1,
  kSchemeMailto = 2,
  kSchemeGopher = 3,
  kSchemeFtp = 4,
  kSchemeWais = 5,
  kSchemeNews = 6,
  kSchemeTelnet = 7,
  kSchemeSnews = 8,
};

// The scheme text of a scheme id, or null outside 1-8.
const char* SchemeTextOfId(uint32_t id);

// The longest reference accepted, in characters after the deleted ones are
// gone; a longer one is refused as a whole.
constexpr size_t kMaxUrlTextLength = 4096;

using UrlPart = std::optional<std::string>;

struct UrlParts {
  uint16_t flags = 0;
  uint16_t schemeId = kSchemeNone;
  UrlPart given;  // the reference as written, cleaned, without its password
  UrlPart canonical;
  UrlPart scheme, user, password, host, port, directory, file, query, fragment;
};

// Takes a reference apart. The text is made ready first as the web's URL
// rules do: tab, CR and LF removed anywhere, blanks and control bytes
// stripped at both ends, every other blank, control byte, 0x7F and byte
// above it kept as its %XX form ("a b.html" is "a%20b.html"), backslashes
// made slashes. Returns no value when the text is refused. The directory
// keeps its trailing "/" until resolution.
std::optional<UrlParts> ParseUrlText(std::string_view text);

// The reference as written, without the password of its user information
// (the ":" before it goes too; the user name stays): the password as the
// parser takes it, and the one after "//" and up to the last "@" of an
// authority that ends at "/", "?" or "#". Every text that the engine keeps
// of an address goes through this.
std::string ReferenceWithoutPassword(std::string_view text);
// Only the second of these, on a text already cleaned.
std::string WithoutAuthorityPassword(std::string text);

// Removes "." and ".." segments from a directory text that ends with "/". A
// ".." never climbs above the root.
void NormaliseDotSegments(std::string& directory);

// The URL a base refers to and the one that answered for it (the end of its
// redirect chain).
struct UrlBase {
  const UrlParts& base;
  const UrlParts& effective;
};

// Completes parsed parts against an optional base and default file name and
// builds the canonical text.
void ResolveUrlParts(UrlParts& url, const UrlBase* base, const char* defaultFile);

// The identity of a URL: scheme, authority (without password) and path;
// query and fragment take no part.
std::string CanonicalUrlText(const UrlParts& url);
