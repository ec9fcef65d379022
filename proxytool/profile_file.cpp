/*
 * Treats an INI file as a list of whole lines: one pass loads them, one search finds the section
 * and key by index, and then a single line is read, changed or inserted. Since nothing is rebuilt
 * from parsed parts, comments and unknown entries keep their text. A write joins the lines again
 * and goes through ReplaceFileContents, where TempFile holds the new text beside the target until
 * it is complete. No state is kept between calls, so each one reads the file afresh.
 */
#include "profile_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kBlanks = " \t";

// The result is a view into the caller's text, so that text must outlive it. Empty or all-blank
// text gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Folds ASCII letters only, whatever the locale; other bytes have to match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The name of a section line ("[name]"), or nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view text = Trim(line);
  if (text.empty() || text.front() != '[') return std::nullopt;
  // A missing ']' is accepted, so "[main" names "main", and text after the first ']' is ignored.
  const auto close = text.find(']');
  const std::string_view name =
      close == std::string_view::npos ? text.substr(1) : text.substr(1, close - 1);
  return Trim(name);
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> SplitKeyLine(std::string_view line) {
  // Only the first '=' divides the line: "path=a=b" gives the key "path" and the value "a=b".
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1))};
}

// Where a key stands in the lines of a file.
struct Place {
  std::optional<std::size_t> section;  // the section's line
  std::optional<std::size_t> key;      // the key's line within it
  std::size_t lastFilled = 0;          // last non-blank line of the section
};

// The first section of that name counts, and in it the first matching key. The next section line
// of whatever name ends the search, so later duplicates are neither read nor changed.
Place Locate(const Lines& lines, std::string_view section, std::string_view key) {
  Place place;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = SectionName(lines[i])) {
      if (place.section) break;
      if (SameText(*name, section)) place.section = place.lastFilled = i;
      continue;
    }
    if (!place.section) continue;
    // Blank lines do not move this mark. For "[a]", "x=1", "", "[b]" it stays at 1, so a new key
    // goes in at index 2, ahead of the blank line that parts the sections.
    if (!Trim(lines[i]).empty()) place.lastFilled = i;
    const auto entry = SplitKeyLine(lines[i]);
    if (!place.key && entry && SameText(entry->key, key)) place.key = i;
  }
  return place;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The file's lines without their line ends; no lines when the file does not
// exist, nothing when it exists but cannot be read.
std::optional<Lines> ReadLines(const std::string& path) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    // A missing file counts as empty so that a first write can create it. Other errors must stop a
    // write, or an unreadable file would be replaced by one entry.
    if (errno == ENOENT) return Lines{};
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
  // A read error must not pass for the end of the file, or a write would drop the unread lines.
  if (std::ferror(file.get())) return std::nullopt;

  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps past the line feed, so "a\nb" and "a\nb\n" both give two lines.
    start = end + 1;
  }
  return lines;
}

// A temporary file beside its destination; removed unless moved there.
class TempFile {
 public:
  explicit TempFile(const std::string& destination) : name_(destination + ".XXXXXX") {
    // mkstemp fills in the X's in place, so name_ then holds the real name. Lying in the
    // destination's folder keeps the later rename within one file system.
    fd_ = ::mkstemp(name_.data());
    if (fd_ < 0) name_.clear();
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  bool Close() {
    const int fd = fd_;
    // Given up before closing, so the destructor does not close it again even if close fails.
    fd_ = -1;
    return ::close(fd) == 0;
  }

  bool MoveTo(const std::string& destination) {
    if (::rename(name_.c_str(), destination.c_str()) != 0) return false;
    // The empty name tells the destructor to remove nothing; after a failed rename the name stays
    // and the file is deleted.
    name_.clear();
    return true;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t wrote = ::write(fd, data.data(), data.size());
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

}  // namespace

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::size_t maxChars) {
  const auto lines = ReadLines(path);
  if (!lines) return std::string();
  const Place place = Locate(*lines, section, key);
  if (!place.key) return std::string();
  // Locate sets key only for a line that splits, so the optional holds a value here.
  const std::string_view value = SplitKeyLine((*lines)[*place.key])->value;
  return std::string(value.substr(0, maxChars));
}

bool WriteProfileString(const std::string& path, std::string_view section,
                        std::string_view key, std::string_view value) {
  auto lines = ReadLines(path);
  if (!lines) return false;
  std::string entry = std::string(key) + "=" + std::string(value);
  const Place place = Locate(*lines, section, key);
  if (place.key) {
    (*lines)[*place.key] = std::move(entry);
  } else if (place.section) {
    lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(place.lastFilled + 1),
                  std::move(entry));
  } else {
    lines->push_back("[" + std::string(section) + "]");
    lines->push_back(std::move(entry));
  }
  std::string text;
  for (const auto& line : *lines) text += line + "\n";
  return ReplaceFileContents(path, text) == ReplaceResult::kDone;
}

ReplaceResult ReplaceFileContents(const std::string& path, std::string_view contents) {
  TempFile temp(path);
  if (!temp.IsOpen()) return ReplaceResult::kNotOpened;
  struct stat old {};
  // mkstemp makes a file only its owner can use, so the old file's permission bits are carried
  // over; the mask drops the file type.
  if (::stat(path.c_str(), &old) == 0) ::fchmod(temp.Descriptor(), old.st_mode & 07777);
  const bool written = WriteAll(temp.Descriptor(), contents) && ::fsync(temp.Descriptor()) == 0;
  // Close stands first so that it runs even after a failed write; the rename happens only once the
  // data is written and flushed.
  if (!temp.Close() || !written || !temp.MoveTo(path)) return ReplaceResult::kCloseFailed;
  return ReplaceResult::kDone;
}
