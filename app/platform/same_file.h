#pragma once
// Whether two paths name one file: the same device and inode when both
// files exist; else, when neither exists, the same absolute path once "."
// and ".." segments, doubled slashes and symbolic links of the folders that
// exist are resolved. A path whose file exists never names the same file
// as one whose file does not.
#include <string>

bool SameFile(const std::string& a, const std::string& b);

// `path` made absolute (against the working folder) with its folders'
// symbolic links, "." and ".." segments and doubled slashes resolved as far
// as they exist; empty for an empty path.
std::string NormalisedPath(const std::string& path);
