#include "platform/profile_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii.h"
#include "platform/files.h"

namespace {

// One line of the file: its text and the line end that followed it.
struct Line {
  std::string_view text;
  std::string_view end;
};

std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    const std::size_t lf = content.find('\n');
    std::string_view text = content.substr(0, lf);
    std::size_t endLength = lf == std::string_view::npos ? 0 : 1;
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
      ++endLength;
    }
    lines.push_back({text, content.substr(text.size(), endLength)});
    content.remove_prefix(std::min(content.size(), text.size() + endLength));
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The section name of a section line, or false when `text` is not one.
bool SectionName(std::string_view text, std::string_view* name) {
  text = Trim(text);
  if (text.empty() || text.front() != '[') return false;
  text.remove_prefix(1);
  *name = Trim(text.substr(0, text.find(']')));
  return true;
}

// Key and value of a key line, or false when `text` has no "=".
bool KeyAndValue(std::string_view text, std::string_view* key, std::string_view* value) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  *key = Trim(text.substr(0, equals));
  *value = Trim(text.substr(equals + 1));
  return true;
}

// Where a key lives in the file: the index of its line, or of the line after
// the last line of its section, and whether each was found.
struct KeyPlace {
  bool sectionFound = false;
  bool keyFound = false;
  std::size_t line = 0;  // the key's line, else where a new key goes
};

KeyPlace FindKey(const std::vector<Line>& lines, std::string_view section,
                 std::string_view key) {
  KeyPlace place;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    if (SectionName(lines[i].text, &name)) {
      if (inSection) return place;  // end of the first matching section
      inSection = EqualsNoCase(name, section);
      place.sectionFound = place.sectionFound || inSection;
      if (inSection) place.line = i + 1;
      continue;
    }
    if (!inSection) continue;
    std::string_view lineKey, value;
    if (KeyAndValue(lines[i].text, &lineKey, &value)) {
      if (EqualsNoCase(lineKey, key)) {
        place.keyFound = true;
        place.line = i;
        return place;
      }
    }
    // A new key goes after the section's last non-blank line.
    if (!Trim(lines[i].text).empty()) place.line = i + 1;
  }
  return place;
}

// Replaces the file at `path` with `content` through a temporary file beside it.
bool ReplaceFile(const std::string& path, std::string_view content) {
  struct stat st {};
  const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, content) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(name.data(), path.c_str()) != 0) {
    ::unlink(name.data());
    return false;
  }
  return true;
}

bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

}  // namespace

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view fallback) {
  std::string content;
  if (!ReadWholeFile(path, content)) return std::string(fallback);
  const std::vector<Line> lines = SplitLines(content);
  const KeyPlace place = FindKey(lines, section, key);
  if (!place.keyFound) return std::string(fallback);
  std::string_view lineKey, value;
  KeyAndValue(lines[place.line].text, &lineKey, &value);
  return std::string(value);
}

bool WriteProfileString(const std::string& path, std::string_view section,
                        std::string_view key, std::string_view value) {
  if (Trim(section).empty() || Trim(key).empty() || HasLineEnd(section) ||
      HasLineEnd(key) || HasLineEnd(value) || section.find(']') != section.npos ||
      key.find('=') != key.npos) {
    return false;
  }
  std::string content;
  struct stat st {};
  if (!ReadWholeFile(path, content) && ::stat(path.c_str(), &st) == 0) return false;
  const std::vector<Line> lines = SplitLines(content);
  const std::string_view lineEnd =
      lines.empty() || lines.front().end.empty() ? std::string_view("\r\n") : lines.front().end;
  const KeyPlace place = FindKey(lines, section, key);
  const std::string keyLine = std::string(key) + "=" + std::string(value);

  std::string result;
  auto append = [&](std::string_view text, std::string_view end) {
    result.append(text);
    result.append(end);
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (place.sectionFound && i == place.line) {
      if (place.keyFound) {
        append(keyLine, lines[i].end.empty() ? lineEnd : lines[i].end);
        continue;
      }
      append(keyLine, lineEnd);
    }
    // The last line gets a line end when something follows it.
    const bool more = i + 1 < lines.size() || !place.sectionFound || place.line > i;
    append(lines[i].text, lines[i].end.empty() && more ? lineEnd : lines[i].end);
  }
  if (place.sectionFound && place.line == lines.size()) append(keyLine, lineEnd);
  if (!place.sectionFound) {
    append("[" + std::string(section) + "]", lineEnd);
    append(keyLine, lineEnd);
  }
  return ReplaceFile(path, result);
}
