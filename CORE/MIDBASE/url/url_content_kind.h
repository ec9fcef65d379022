#pragma once
// What the URL layer asks of the content-type table: the content kind of a
// file name (by its extension) and the MIME type of a kind.
#include <cstdint>

// The kind of the text after the last "." of name; defaultKind for a null
// name or one without a dot; 0xFFFF for an extension no row knows.
uint32_t UrlContentKindOfFile(const char* name, uint32_t defaultKind);
// The MIME type of the first row of that kind; "unknown" when none.
const char* UrlMimeTypeOfKind(uint32_t kind);
