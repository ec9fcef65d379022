#pragma once
// Whole files for tests: read as text or bytes, written in one go.
#include <cstdint>
#include <string>
#include <vector>

// The file's bytes; empty when it cannot be read.
std::string FileText(const std::string& path);
std::vector<uint8_t> FileBytes(const std::string& path);
// Writes the file anew (truncated first); a file that cannot be written
// fails the test.
void WriteFileText(const std::string& path, const std::string& text);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// Whether anything (a link too) stands at the path.
bool FileExists(const std::string& path);
