#pragma once
// The desktop's default programs, as GIO finds them (desktop entries in the
// XDG data folders, choices in mimeapps.list of the XDG configuration
// folders). Each answer is the program's command as its desktop entry
// writes it (the Exec line, quotes and field codes kept); none when no
// program is set or its entry's program is missing.
#include <optional>
#include <string>

// The default program for URLs of `scheme` ("http").
std::optional<std::string> DefaultCommandForScheme(const std::string& scheme);
// The default program for files named like `name` (".htm"): the content
// type the name gives (the shared MIME database), then its default program.
std::optional<std::string> DefaultCommandForFileName(const std::string& name);
