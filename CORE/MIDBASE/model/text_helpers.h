#pragma once
// Small text and file helpers of the engine. Map texts are bytes as pages
// give them; nothing here depends on the process locale.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The result of CopyBounded for a text that does not fit.
inline constexpr int kTextTooLong = -42;

// Copies `source` with its NUL into `target` of `size` bytes and stores its
// length in *length when given. A null or empty source makes the target
// empty (without touching *length). A source of `size` characters or more is
// not copied and gives kTextTooLong. Returns 0 otherwise.
int CopyBounded(const char* source, char* target, size_t size, size_t* length);

// The first position in `text` from which `pattern` follows, ASCII letters
// compared without regard to case; null when there is none, or when either is
// null or empty.
const char* FindNoCase(const char* text, const char* pattern);

// A map text as UTF-8. A map keeps the bytes its pages held: UTF-8 from most
// sites, ISO 8859-1 from older ones, and the entities of either decoded to
// single ISO 8859-1 bytes, so one text may mix the two. Each well-formed
// UTF-8 sequence is kept; every other byte becomes its ISO 8859-1
// character. Nothing is lost; a text that is UTF-8 already comes back
// unchanged.
std::string MapTextAsUtf8(std::string_view bytes);
// Whether MapTextAsUtf8 would change `bytes` (some byte is not part of a
// well-formed UTF-8 sequence).
bool NeedsUtf8Repair(std::string_view bytes);

// Writes the current local time as the C library's 24-character text form
// ("Thu Feb 15 10:20:30 1996": English day and month names, day of month
// padded with a blank) and a NUL. Returns 0, or -1 (nothing written) when
// `size` is below 25 or the time cannot be had.
int NowText(char* buffer, size_t size);
// The same for `time` (seconds since 1970) as local time.
int TimeText(int64_t time, char* buffer, size_t size);

// The private note of an object that a page analysis found: "Initial
// Ambrelle Analysis - " and the time text of now.
std::string AnalysisNote();

// The size in bytes and the modification time (seconds since 1970) of the
// file at `path`; each output may be null. Both are set to 0 first. Returns
// 0, or -1 when the file's status cannot be had (a missing file).
int FileSizeAndTime(const char* path, uint64_t* size, int64_t* modified);
