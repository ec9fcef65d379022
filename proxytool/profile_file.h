#pragma once
// A small reader and writer of Windows profile (INI) files, with the rules of
// the Windows profile functions: section and key are found without regard to
// case, blanks around keys and values are trimmed, every other line is kept.
// Lines end in LF when written; CR LF is accepted on reading.
#include <cstddef>
#include <string>
#include <string_view>

// The value of `key` in `section`, cut to `maxChars` characters; empty when
// the file, the section or the key is missing.
std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::size_t maxChars);

// Sets `key` in `section` to `value`, leaving the line "key=value"; adds the
// key, the section or the file when missing. The file is replaced
// atomically. False when the file cannot be read or written.
bool WriteProfileString(const std::string& path, std::string_view section,
                        std::string_view key, std::string_view value);

enum class ReplaceResult { kNotOpened, kCloseFailed, kDone };

// Replaces the file at `path` by one holding `contents`: written beside it
// under a temporary name, flushed to disk, then renamed over it, so readers
// see the old file or the new one, never a part. kNotOpened when the
// temporary file cannot be made, kCloseFailed when writing, closing or the
// rename fails.
ReplaceResult ReplaceFileContents(const std::string& path, std::string_view contents);
