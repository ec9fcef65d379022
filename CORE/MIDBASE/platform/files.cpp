/*
 * Creates folder paths, reads files into strings and writes buffers out through POSIX calls. Reads
 * and writes interrupted by a signal are retried, and both readers append to what the string
 * already holds.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& path, mode_t mode, mode_t parentMode) {
  if (path.empty()) return false;
  // Starting at 1 skips the root slash, and a trailing slash is passed over: "/a/b/" makes "/a"
  // with parentMode and then the whole path with mode.
  for (std::string::size_type at = 1; at < path.size(); ++at) {
    if (path[at] != '/' || at + 1 == path.size()) continue;
    if (::mkdir(path.substr(0, at).c_str(), parentMode) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
  // EEXIST is also reported when a plain file has that name, so the result is checked.
  return IsFolder(path);
}

bool ReadWholeFile(const std::string& path, std::string& content) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char block[65536];
  ssize_t got = 0;
  while ((got = ::read(fd, block, sizeof block)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    // Blocks read before an error stay in `content`, although the result is then false.
    content.append(block, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return got == 0;
}

bool ReadRegularFile(const std::string& path, std::string& content) {
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the type is checked next.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // Read straight into the text, sized by the file, with room to find its
  // end (or bytes added since the look at its size).
  const std::size_t start = content.size();
  std::size_t filled = start;
  // The extra byte lets the read that finds the end run without growing the text.
  content.resize(start + static_cast<std::size_t>(st.st_size) + 1);
  ssize_t got = 0;
  for (;;) {
    if (filled == content.size()) content.resize(content.size() * 2 + 4096);
    got = ::read(fd, &content[filled], content.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // An error restores the original length, dropping the partial data.
  content.resize(got == 0 ? filled : start);
  return got == 0;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // write may take only part of the data, so the rest is offered again.
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
