/*
 * Gathers output in memory, writes it in blocks to a randomly named file beside the target and
 * renames that file into place at the end. Create must succeed before Write is used, and Commit
 * ends the work. A write error stays in failed_ until Commit reports it.
 */
#include "export/replacing_file.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr int kNameTries = 64;

std::string RandomSuffix() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  // The range includes its end and sizeof counts the closing zero, so the last index is 63 - 2 =
  // 61.
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i) suffix += kLetters[pick(random)];
  return suffix;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!path_.empty()) ::unlink(path_.c_str());
}

bool ReplacingFile::Create(const std::string& target) {
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // A rename needs write permission on the folder, not on the target, so a read-only target has to
  // be refused here.
  if (exists && (S_ISDIR(st.st_mode) ||
                 ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)) {
    return false;
  }
  for (int i = 0; i < kNameTries && fd_ < 0; ++i) {
    const std::string path = target + RandomSuffix();
    // 0666 less the umask, as a file created in place would get.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      path_ = path;
    } else if (errno != EEXIST) {
      return false;
    }
  }
  if (fd_ < 0) return false;
  if (exists && S_ISREG(st.st_mode)) ::fchmod(fd_, st.st_mode & 0777);
  target_ = target;
  buffer_.reserve(kBufferSize);
  return true;
}

void ReplacingFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
}

bool ReplacingFile::Flush() {
  std::string_view rest = buffer_;
  // A write may take only part of the bytes; the loop goes on with the rest.
  while (!failed_ && !rest.empty()) {
    const ssize_t done = ::write(fd_, rest.data(), rest.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) failed_ = true;
    if (done > 0) rest.remove_prefix(static_cast<size_t>(done));
  }
  buffer_.clear();
  return !failed_;
}

bool ReplacingFile::Commit() {
  if (fd_ < 0) return false;
  const bool written = Flush() && ::fsync(fd_) == 0;
  // Setting fd_ to -1 keeps the destructor from closing it again.
  const bool closed = ::close(std::exchange(fd_, -1)) == 0;
  if (!written || !closed || std::rename(path_.c_str(), target_.c_str()) != 0) return false;
  path_.clear();
  return true;
}
