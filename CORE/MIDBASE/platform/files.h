#pragma once
// Plain file and folder operations that several parts of the engine share.
// Paths follow symbolic links.
#include <sys/types.h>

#include <string>
#include <string_view>

// True when `path` is a folder.
bool IsFolder(const std::string& path);

// Makes every missing folder of `path`, the last one with `mode` and those
// above it with `parentMode` (the umask applies); folders that exist are
// left as they are. True when `path` is a folder afterwards.
bool MakeFolders(const std::string& path, mode_t mode, mode_t parentMode);

// Appends the whole file at `path` to `content`. False when the file cannot
// be opened or a read fails (a folder, an I/O error).
bool ReadWholeFile(const std::string& path, std::string& content);
// The same for a regular file only, opened once: anything else (a folder, a
// pipe, a device) is refused without being read or waited on.
bool ReadRegularFile(const std::string& path, std::string& content);

// Writes all of `data` to `fd`, going on after short and interrupted writes.
// False on a write error.
bool WriteAll(int fd, std::string_view data);
