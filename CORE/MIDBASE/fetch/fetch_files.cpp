/*
 * Settles one cache folder for the whole process and hands out numbered file names inside it. The
 * first GetCacheFolder call fills a record shared under a mutex, and later calls copy from it
 * until ForgetCacheFolder. Names come from one atomic counter, so two threads draw different
 * numbers without taking that lock. CreateTempFile passes the open descriptor to a movable
 * TempFile that closes it, while the file itself stays on disk until DeleteTempFile.
 */
#include "fetch/fetch_files.h"

#include <atomic>
#include <cerrno>
#include <limits>
#include <mutex>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/folders.h"
#include "services/engine_services.h"

namespace {

// Names tried before a temp file is given up as impossible to make.
constexpr int kCreateAttempts = 1000;

// Never destroyed: a worker that was given up may still use it at exit.
struct CacheFolder {
  std::mutex mutex;
  bool read = false;
  std::string text;
  int answer = 0;
};

CacheFolder& TheCacheFolder() {
  static CacheFolder* folder = new CacheFolder;
  return *folder;
}

std::atomic<int32_t> tempCounter{0};

// "/a" and 7 give "/a/Z7", "/" gives "/Z7". An empty folder would also give "/Z7", in the root, so
// callers rule that out first.
std::string JoinName(const std::string& folder, int32_t number) {
  const std::string name = "Z" + std::to_string(number);
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

int GetCacheFolder(std::string& folder) {
  CacheFolder& cache = TheCacheFolder();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (!cache.read) {
    cache.text = Services().GetOptionText(kOptCacheDirectory);
    if (cache.text.empty()) cache.text = PrivateTempFolder();
    if (!cache.text.empty() && !IsFolder(cache.text)) MakeFolders(cache.text, 0700, 0700);
    // Tested anew after MakeFolders, so this check alone decides whether making the folder worked.
    const bool usable = !cache.text.empty() && IsFolder(cache.text) &&
                        ::access(cache.text.c_str(), W_OK | X_OK) == 0;
    // A failure is remembered too: later calls get the same answer without trying again.
    cache.answer = usable ? 0 : kCacheFolderUnusable;
    cache.read = true;
  }
  folder = cache.text;
  return cache.answer;
}

void ForgetCacheFolder() {
  CacheFolder& cache = TheCacheFolder();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.read = false;
  cache.text.clear();
}

std::string TempFilePath(int32_t number) {
  std::string folder;
  if (GetCacheFolder(folder) == kCacheFolderUnusable) return std::string();
  return JoinName(folder, number);
}

// The result of unlink is not looked at, so 1 comes back even when no such file existed.
int DeleteTempFile(int32_t number) {
  const std::string path = TempFilePath(number);
  if (path.empty()) return 0;
  ::unlink(path.c_str());
  return 1;
}

TempFile::TempFile(int32_t number, std::string path, int fd)
    : number_(number), path_(std::move(path)), fd_(fd) {}

TempFile::TempFile(TempFile&& other) noexcept
    : number_(other.number_), path_(std::move(other.path_)), fd_(other.fd_) {
  // Leaves one owner of the descriptor; otherwise both destructors would close it.
  other.fd_ = -1;
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
  if (this != &other) {
    Close();
    number_ = other.number_;
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

TempFile::~TempFile() { Close(); }

bool TempFile::Write(const char* data, std::size_t length) {
  return WriteAll(fd_, std::string_view(data, length));
}

void TempFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<TempFile> CreateTempFile() {
  std::string folder;
  GetCacheFolder(folder);
  if (folder.empty()) return std::nullopt;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const int32_t number = NextTempNumber();
    std::string path = JoinName(folder, number);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) return TempFile(number, std::move(path), fd);
    // Only a taken name is cured by another number; other errors end the search at once.
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<int32_t> TakeTempNumber() {
  std::string folder;
  GetCacheFolder(folder);
  if (folder.empty() || ::access(folder.c_str(), W_OK | X_OK) != 0) return std::nullopt;
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    const int32_t number = NextTempNumber();
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as taken, just as O_EXCL treats it.
    if (::lstat(JoinName(folder, number).c_str(), &st) != 0) {
      if (errno == ENOENT) return number;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void SeedTempCounter(int32_t first) { tempCounter.store(first); }

int32_t NextTempNumber() {
  // The mask drops the sign bit: after 2147483647 the counter wraps to -2147483648, which gives 0.
  return tempCounter.fetch_add(1) & std::numeric_limits<int32_t>::max();
}
