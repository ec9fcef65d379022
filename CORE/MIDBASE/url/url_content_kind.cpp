/*
 * Answers both lookups, extension to kind and kind to MIME type, by a linear search of one small
 * constant table.
 */
#include "url/url_content_kind.h"

#include <array>
#include <cstring>
#include <strings.h>

namespace {

struct KindRow {
  const char* extension;
  uint32_t kind;
  const char* mime;
};

// The rows of the content-type table that addresses name most often, in the
// table's order.
constexpr std::array<KindRow, 8> kRows{{
    {"HTM", 0x2, "text/html"},
    {"HTML", 0x2, "text/html"},
    {"GIF", 0x1001, "image/gif"},
    {"JPG", 0x1002, "image/jpeg"},
    {"TXT", 0x3, "text/plain"},
    {"CGI", 0x3001, "wwwserver/shellcgi"},
    {"MPEG", 0x4001, "video/mpeg"},
    {"PL", 0x3005, "wwwserver/perlcgi"},
}};

}  // namespace

uint32_t UrlContentKindOfFile(const char* name, uint32_t defaultKind) {
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  if (!dot) return defaultKind;
  const char* extension = dot + 1;
  // A name ending in a dot, such as "readme.", counts as having no extension, so it gives
  // defaultKind and not 0xFFFF.
  if (!*extension) return defaultKind;
  for (const KindRow& row : kRows) {
    // Case is ignored, so "logo.gif" matches the "GIF" row and gives 0x1001.
    if (strcasecmp(row.extension, extension) == 0) return row.kind;
  }
  return 0xFFFF;
}

const char* UrlMimeTypeOfKind(uint32_t kind) {
  for (const KindRow& row : kRows) {
    if (row.kind == kind) return row.mime;
  }
  return "unknown";
}
