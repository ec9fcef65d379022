#pragma once
// A file written beside its target and put in its place only when the whole
// of it was written: a reader of the target sees the old file or the new
// one, never a part. The new file is created exclusively under the target's
// name followed by a dot and six random characters, takes the mode the
// target had (or that a new file gets), and is removed unless committed.
#include <string>
#include <string_view>

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False when the target is a folder or may not be written, or the new
  // file cannot be created.
  bool Create(const std::string& target);
  // Buffered; a failed write is remembered and reported by Commit.
  void Write(std::string_view bytes);
  // Writes what is buffered, flushes the file to disk and renames it over
  // the target. False when any write, the flush or the rename failed; the
  // target is then as it was.
  bool Commit();

 private:
  bool Flush();

  std::string target_;
  std::string path_;  // empty once renamed
  int fd_ = -1;
  bool failed_ = false;
  std::string buffer_;
};
