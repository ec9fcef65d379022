/*
 * Puts a fetched file under its lasting name, making the folders it needs and cutting names to 8.3
 * form on request. A move first tries a plain rename and copies only when source and target lie on
 * different file systems. Within a mirror tree the folders are walked through open descriptors,
 * one segment at a time, so the final rename acts on the folder that was checked. The folder
 * helpers call each other recursively until they reach an existing parent.
 */
#include "analysis/local_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <vector>

#include "platform/files.h"
#include "services/engine.h"

namespace {

// Shared by all threads; together with the process id it keeps the part names of concurrent copies
// apart.
std::atomic<unsigned> moveCounter{0};

// A file descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  // Swapping hands the old descriptor to the temporary on the right, whose destructor closes it.
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now, reporting whether the close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Creates `folder`, its parents first when they are missing.
int MakeFolder(std::string& folder) {
  if (::mkdir(folder.c_str(), 0777) == 0) return 1;
  if (errno == EACCES) return 0;
  if (errno == EEXIST) return IsFolder(folder) ? 1 : 0;
  // The path has no trailing slash here, so this makes only the parents: for "/m/a/b" it makes
  // "/m/a", and the next line retries "b".
  const int parents = MakeDirectories(folder);
  if (::mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(folder))) return parents;
  return 0;
}

// Gives at least one segment and keeps empty ones: "a//b" yields "a", "" and "b". The views point
// into the caller's text, which must outlive them.
std::vector<std::string_view> Segments(std::string_view relative) {
  std::vector<std::string_view> segments;
  for (size_t start = 0;;) {
    const size_t end = relative.find('/', start);
    segments.push_back(relative.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return segments;
    start = end + 1;
  }
}

// Copies `from` into a fresh file of `folder`, then renames that over `name`.
bool CopyInto(const std::string& from, int folder, const std::string& name) {
  Fd source(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  if (!source || ::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::string part =
      ".orvale-move-" + std::to_string(::getpid()) + "-" + std::to_string(++moveCounter);
  Fd target(::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     st.st_mode & 0777));
  if (!target) return false;
  // A set fault starts the copy as failed, so the cleanup below runs and the source stays.
  bool copied = Engine::Tuning().moveFault != MoveFault::kCopyFails;
  char block[65536];
  for (ssize_t got; copied && (got = ::read(source.get(), block, sizeof block)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    copied = got > 0 && WriteAll(target.get(), std::string_view(block, static_cast<size_t>(got)));
  }
  // Closing comes first because a delayed write error may surface only there; the source is
  // unlinked only after the rename has succeeded.
  copied = target.Close() && copied && ::renameat(folder, part.c_str(), folder, name.c_str()) == 0;
  if (!copied) {
    ::unlinkat(folder, part.c_str(), 0);
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

// Moves `from` to `name` in the open `folder`. Renaming never replaces a
// folder and replaces a link at the name itself, not what it points to.
bool MoveInto(const std::string& from, int folder, const std::string& name) {
  if (Engine::Tuning().moveFault == MoveFault::kNone) {
    if (::renameat(AT_FDCWD, from.c_str(), folder, name.c_str()) == 0) return true;
    // Only a crossing of file systems is worth a copy; other errors are final.
    if (errno != EXDEV) return false;
  }
  return CopyInto(from, folder, name);
}

}  // namespace

void ShortenTo83(std::string& name) {
  // Writing in place works because `out` never passes the character being read.
  // "longfilename.html" becomes "longfile.htm", and "a.tar.gz" becomes "a.tar".
  std::string::size_type out = 0;
  int budget = 8;
  bool dotSeen = false;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      name[out++] = '/';
      budget = 8;
      dotSeen = false;
    } else if (c == '.') {
      if (dotSeen) {
        budget = 0;
      } else {
        name[out++] = '.';
        budget = 3;
        dotSeen = true;
      }
    } else if (budget > 0) {
      name[out++] = c;
      --budget;
    }
  }
  name.resize(out);
}

int MakeDirectories(std::string& path) {
  const auto last = path.find_last_of("/\\");
  if (last == std::string::npos || last == 0) return 1;
  for (std::string::size_type at = 0; at < last; ++at) {
    if (path[at] == '\\') path[at] = '/';
  }
  path[last] = '/';
  if (last == 2 && path[1] == ':') return 1;  // a drive root
  std::string folder = path.substr(0, last);
  return MakeFolder(folder);
}

bool IsCheckedRelativeName(std::string_view relative) {
  if (relative.empty() || relative.size() >= PATH_MAX ||
      relative.find('\0') != std::string_view::npos) {
    return false;
  }
  for (std::string_view segment : Segments(relative)) {
    if (segment.empty() || segment == "." || segment == ".." || segment.size() > NAME_MAX)
      return false;
  }
  return true;
}

bool MoveIntoTree(const std::string& from, const std::string& root, const std::string& relative) {
  if (root.empty() || root.size() + relative.size() + 1 >= PATH_MAX ||
      !IsCheckedRelativeName(relative)) {
    return false;
  }
  // The added slash makes the root itself count as a folder to create, not just its parents.
  std::string rootFolder = root + "/";
  if (!MakeDirectories(rootFolder)) return false;
  Fd folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const std::vector<std::string_view> segments = Segments(relative);
  for (size_t at = 0; folder && at + 1 < segments.size(); ++at) {
    const std::string segment(segments[at]);
    // An existing entry is accepted here; if it is a link or not a folder, the open below fails,
    // which ends the loop and returns false.
    if (::mkdirat(folder.get(), segment.c_str(), 0777) != 0 && errno != EEXIST) return false;
    folder = Fd(
        ::openat(folder.get(), segment.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return folder && MoveInto(from, folder.get(), std::string(segments.back()));
}

bool MoveFile(const std::string& from, const std::string& to) {
  // A rename within one file system needs no handle on the folder.
  if (Engine::Tuning().moveFault == MoveFault::kNone && !to.empty() && to.back() != '/') {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
  }
  const auto slash = to.rfind('/');
  // "a.gif" gives ".", "/a.gif" gives "/", and "/m/a.gif" gives "/m".
  const std::string folderPath =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
  const std::string name = slash == std::string::npos ? to : to.substr(slash + 1);
  Fd folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folder && !name.empty() && MoveInto(from, folder.get(), name);
}
