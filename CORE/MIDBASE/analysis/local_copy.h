#pragma once
// Lasting names for fetched documents: the folders of a path, names cut to
// 8.3, and moving a file into a mirror tree (or within its folder) so that a
// delivered document is never lost: when a move fails, the file stays where
// it was.
#include <string>
#include <string_view>

// Cuts every segment of `name` in place to eight characters and, after its
// first ".", three more; later dots of a segment and what follows them are
// dropped. "\" becomes "/".
void ShortenTo83(std::string& name);

// Creates every folder of `path` up to its last "/" or "\" (which are all
// left as "/"). 1 when the folders exist afterwards, 0 when one cannot be
// made (access denied, or something other than a folder in the way).
int MakeDirectories(std::string& path);

// True when `relative` is a name that may stand below a mirror root: one or
// more segments separated by "/", none of them empty, "." or "..", none
// longer than a file name may be, no NUL, and not too long as a whole.
bool IsCheckedRelativeName(std::string_view relative);

// Moves the file at `from` to `root`/`relative`: makes `root` (following
// links, it is the user's folder) and the folders below it (never following
// a link); replaces a file already at the name, never a folder. Names that
// IsCheckedRelativeName refuses are not moved. False when the file stayed at
// `from`.
bool MoveIntoTree(const std::string& from, const std::string& root, const std::string& relative);

// Moves the file at `from` to the path `to` in an existing folder. False when
// the file stayed at `from`.
bool MoveFile(const std::string& from, const std::string& to);
