#pragma once
// Profile (INI) files read and written by the rules of the Windows profile
// functions, as far as the system's files need them:
//
//  - A section starts at a line whose first non-blank character is "[";
//    its name runs to the next "]". Lines before the first section belong
//    to no section.
//  - A key line is "key = value": the key is the text before the first "=",
//    the value the text after it, both trimmed of blanks (spaces and tabs).
//    Lines without "=" are not keys.
//  - Section names and keys are found without regard to case (ASCII); the
//    first matching section and the first matching key in it count.
//  - Lines end in CR LF or in LF; a lone CR at a line's end is dropped.
//
// Writing replaces the value of the first matching key in place, else adds
// "key=value" at the end of the first matching section, else adds the
// section and the key at the end of the file. Every other line is kept
// byte for byte. New lines take the line end of the file's first line
// (CR LF for a new file). The file is replaced whole through a temporary
// file in the same folder, so a reader never sees half of it.
#include <string>
#include <string_view>

// The value of `key` in `section` of the file at `path`; `fallback` when the
// file, the section or the key is missing.
std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback = {});

// Sets `key` in `section` to `value`, creating the file when needed (mode
// 0600). False when the file cannot be written, or when the text would not
// stay one line of its own: a line end in any of the three, "]" in the
// section, "=" in the key, or an empty section or key.
bool WriteProfileString(const std::string& path, std::string_view section,
                        std::string_view key, std::string_view value);
