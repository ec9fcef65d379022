/*
 * Maps file extensions to content kinds and MIME types, and kinds back to an extension or MIME
 * type, by linear search of one constant table. All lookups take their row limit from a shared
 * atomic count, which is 0 until LinkContentTypes publishes the table's size. That call therefore
 * has to come before the first lookup. Searches by extension and searches by kind both stop at the
 * first fitting row, so the row order decides which of several candidates is given.
 */
#include "types/content_types.h"

#include <atomic>
#include <cstring>

#include "platform/ascii.h"

// Order matters in both directions. Kind 0x1002 gives "JPG" because that row stands before "JPEG"
// and "JPE", so moving rows changes the extension reported for a kind. The mapping does not always
// round-trip: kind 0x2006 gives "RTX", but "RTX" gives 0x5 from its earlier row. kContentTypeCount
// must equal the number of rows, since a larger value would add rows with null strings for the
// lookups to compare.
const std::array<ContentTypeEntry, kContentTypeCount> kContentTypes = {{
    {"HTM", 0x2, "text/html"},
    {"HTML", 0x2, "text/html"},
    {"GIF", 0x1001, "image/gif"},
    {"JPG", 0x1002, "image/jpeg"},
    {"JPEG", 0x1002, "image/jpeg"},
    {"JPE", 0x1002, "image/jpeg"},
    {"C", 0x3, "text/plain"},
    {"H", 0x3, "text/plain"},
    {"CC", 0x3, "text/plain"},
    {"HH", 0x3, "text/plain"},
    {"F90", 0x3, "text/plain"},
    {"TXT", 0x3, "text/plain"},
    {"RTX", 0x5, "text/richtext"},
    {"ETX", 0x6, "text/setext"},
    {"BIN", 0x2001, "application/octet-stream"},
    {"EXE", 0x2001, "application/octet-stream"},
    {"CGI", 0x3001, "wwwserver/shellcgi"},
    {"SCGI", 0x3002, "wwwserver/shellcgi"},
    {"DCGI", 0x3003, "wwwserver/doscgi"},
    {"WCGI", 0x3004, "wwwserver/wincgi"},
    {"MPEG", 0x4001, "video/mpeg"},
    {"MPG", 0x4001, "video/mpeg"},
    {"MPE", 0x4001, "video/mpeg"},
    {"PL", 0x3005, "wwwserver/perlcgi"},
    {"AU", 0x5001, "audio/basic"},
    {"SND", 0x5002, "audio/basic"},
    {"AIF", 0x5004, "audio/x-aiff"},
    {"AIFF", 0x5004, "audio/x-aiff"},
    {"AIFC", 0x5004, "audio/x-aiff"},
    {"RAM", 0x5005, "audio/x-pn-realaudio"},
    {"RA", 0x5005, "audio/x-pn-realaudio"},
    {"DOC", 0x2002, "application/msword"},
    {"PDF", 0x2003, "application/pdf"},
    {"PF", 0x2004, "application/pf"},
    {"RTF", 0x2005, "application/rtf"},
    {"RTX", 0x2006, "application/richtext"},
    {"ODA", 0x200E, "application/oda"},
    {"TIF", 0x1003, "image/tiff"},
    {"TIFF", 0x1003, "image/tiff"},
    {"IEF", 0x1005, "image/ief"},
    {"RAS", 0x1006, "image/cmu-raster"},
    {"WAV", 0x5003, "audio/wav"},
    {"XBM", 0x1004, "image/x-xbitmap"},
    {"XPM", 0x100E, "image/x-xpixmap"},
    {"XWD", 0x100F, "image/x-xwindowdump"},
    {"PNM", 0x1007, "image/x-portable-anymap"},
    {"PBM", 0x1008, "image/x-portable-bitmap"},
    {"PGM", 0x1009, "image/x-portable-graymap"},
    {"PPM", 0x100A, "image/x-portable-pixmap"},
    {"RGB", 0x100B, "image/x-rgb"},
    {"ZIP", 0x2007, "application/zip"},
    {"ARJ", 0x2008, "application/x-arj"},
    {"AVI", 0x4002, "video/msvideo"},
    {"MOVIE", 0x4004, "video/sgi-movie"},
    {"GZ", 0x2009, "application/x-gzip"},
    {"LZH", 0x200A, "application/x-lzh"},
    {"GTAR", 0x200F, "application/x-gtar"},
    {"CSH", 0x2010, "application/x-csh"},
    {"DVI", 0x2011, "application/x-dvi"},
    {"HDF", 0x2012, "application/x-hdf"},
    {"LATEX", 0x2013, "application/x-latex"},
    {"NC", 0x2014, "application/x-netcdf"},
    {"CDF", 0x2014, "application/x-netcdf"},
    {"SH", 0x2015, "application/x-sh"},
    {"TAR", 0x2016, "application/x-tar"},
    {"TCL", 0x2017, "application/x-tcl"},
    {"TEX", 0x2018, "application/x-tex"},
    {"TEXI", 0x2019, "application/x-texinfo"},
    {"TEXINFO", 0x2019, "application/x-texinfo"},
    {"T", 0x201A, "application/x-troff"},
    {"ROFF", 0x201A, "application/x-troff"},
    {"TR", 0x201A, "application/x-troff"},
    {"MAN", 0x201A, "application/x-troff"},
    {"ME", 0x201A, "application/x-troff"},
    {"MS", 0x201A, "application/x-troff"},
    {"SRC", 0x201B, "application/x-wais-source"},
    {"BCPIO", 0x201C, "application/x-bcpio"},
    {"CPIO", 0x201D, "application/x-cpio"},
    {"SHAR", 0x201E, "application/x-shar"},
    {"SV4CPIO", 0x201F, "application/x-sv4cpio"},
    {"SV4CRC", 0x2020, "application/x-sv4crc"},
    {"USTAR", 0x2021, "application/x-ustar"},
    {"MOV", 0x4003, "video/quicktime"},
    {"QT", 0x4003, "video/quicktime"},
    {"PS", 0x7, "text/postscript"},
    {"AI", 0x7, "text/postscript"},
    {"EPS", 0x7, "text/postscript"},
    {"TSV", 0x4, "text/tab-separated-values"},
    {"URL", 0x3006, "wwwserver/redirection"},
    {"VTL", 0x200C, "application/vistrel"},
    {"CLASS", 0x200D, "application/java"},
    {"JAVA", 0x200D, "application/java"},
}};

namespace {

// Doubles as the linked flag: while it is 0 the search loops below run no pass at all.
std::atomic<size_t> linkedCount{0};

// Shared by both reverse lookups, so the MIME type and the extension reported for a kind come from
// the same row. The pointer refers to the constant table and stays valid for the whole run.
const ContentTypeEntry* FirstOfKind(uint32_t kind) {
  const size_t count = ContentTypeCount();
  for (size_t i = 0; i < count; ++i) {
    if (kContentTypes[i].kind == kind) return &kContentTypes[i];
  }
  return nullptr;
}

}  // namespace

// The rows are constant: linking only publishes their count, so any thread
// may call it any number of times. The count is read before it is written so
// that repeated calls leave the shared value untouched.
void LinkContentTypes() {
  // Two threads may both find the old count and both store; they write the same value, so the
  // order in which they do it has no effect.
  if (linkedCount.load(std::memory_order_acquire) != kContentTypes.size()) {
    linkedCount.store(kContentTypes.size(), std::memory_order_release);
  }
}

size_t ContentTypeCount() { return linkedCount.load(std::memory_order_acquire); }

// Only the last dot counts: "a.tar.gz" is looked up as "gz" and gives 0x2009. A name ending in a
// dot passes an empty extension on, which gives defaultKind as well.
uint32_t ContentKindOfFileName(const char* name, uint32_t defaultKind) {
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  return dot ? ContentKindOfExtension(dot + 1, defaultKind) : defaultKind;
}

// The default covers a missing extension only. One that is present but not in the table gives
// kContentUnknown, and before LinkContentTypes has run that is the answer even for "HTM".
uint32_t ContentKindOfExtension(const char* extension, uint32_t defaultKind) {
  if (!extension || !*extension) return defaultKind;
  const size_t count = ContentTypeCount();
  for (size_t i = 0; i < count; ++i) {
    if (EqualsNoCase(kContentTypes[i].extension, extension)) return kContentTypes[i].kind;
  }
  return kContentUnknown;
}

// Never returns null, unlike ExtensionOfKind, so the result can be used as a string without a
// test.
const char* MimeTypeOfKind(uint32_t kind) {
  const ContentTypeEntry* row = FirstOfKind(kind);
  return row ? row->mimeType : "unknown";
}

// Callers must test for null, which is the answer for a kind without a row, such as
// kContentUnknown. The text is upper case and has no dot, as it stands in the table.
const char* ExtensionOfKind(uint32_t kind) {
  const ContentTypeEntry* row = FirstOfKind(kind);
  return row ? row->extension : nullptr;
}
