#pragma once
// The built-in content-type table: a file extension's content kind code and
// MIME type. The URL layer gives each object URL its content kind from it,
// page analysis tells pages, images, gateways and media apart by that kind,
// and local copies take the extension of their kind.
//
// Content kind codes have their group in the top hexadecimal digit: 0x0xxx
// text (0x2 HTML page), 0x1xxx image, 0x2xxx application, 0x3xxx gateway,
// 0x4xxx video, 0x5xxx audio; 0xFFFF unknown.
#include <array>
#include <cstddef>
#include <cstdint>

enum ContentKind : uint32_t {
  kContentHtml = 0x2,
  kContentGateway = 0x3001,  // also the kind of any URL with a query
  kContentUnknown = 0xFFFF,
};

// One row of the table: extension (upper case, without the dot), content
// kind and MIME type.
struct ContentTypeEntry {
  const char* extension;
  uint32_t kind;
  const char* mimeType;
};

constexpr size_t kContentTypeCount = 92;

// The rows in table order. Lookups take the first row that fits, so an
// extension or a kind that stands twice gives its first row ("RTX" is 0x5).
extern const std::array<ContentTypeEntry, kContentTypeCount> kContentTypes;

// Makes the table available to the lookups below. Idempotent and safe from
// any thread; the URL layer runs it before it looks a kind up. Until it has
// run, every lookup finds no row.
void LinkContentTypes();
// Rows available to the lookups: 0 before LinkContentTypes, then 92.
size_t ContentTypeCount();

// The kind of the extension after the last "." of the whole name; a null
// name, or one without a dot, gives `defaultKind`.
uint32_t ContentKindOfFileName(const char* name, uint32_t defaultKind);
// The kind of the first row with that extension (any case); a null or empty
// extension gives `defaultKind`, an unknown one kContentUnknown.
uint32_t ContentKindOfExtension(const char* extension, uint32_t defaultKind);
// The MIME type of the first row with that kind; "unknown" when none.
const char* MimeTypeOfKind(uint32_t kind);
// The extension of the first row with that kind; null when none.
const char* ExtensionOfKind(uint32_t kind);
