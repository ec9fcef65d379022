#include "document/record_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/lzss.h"
#include "services/engine.h"

namespace {

// Four little-endian dwords: magic, compression flag, reserved, version.
constexpr size_t kHeaderSize = 16;

void PutLe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

uint32_t GetLe32(const uint8_t* p) {
  // The casts come before the shifts because a top byte of 0x80 or more, shifted by 24 as a plain
  // int, would not fit.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
         (uint32_t(p[3]) << 24);
}

// 'r' or 'w' for the modes that Open accepts, taken as whole texts; else 0.
char ModeLetter(const char* mode) {
  static const struct {
    const char* text;
    char letter;
  } kModes[] = {{"r", 'r'}, {"R", 'r'}, {"w", 'w'}, {"W", 'w'}};
  if (!mode) return 0;
  for (const auto& entry : kModes) {
    if (std::strcmp(mode, entry.text) == 0) return entry.letter;
  }
  return 0;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool ReadToEnd(std::FILE* file, std::vector<uint8_t>& bytes) {
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  return !std::ferror(file);
}

// The mode that a file created with 0666 gets: 0666 less the process's
// umask, which is read without changing it (other threads create files).
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "Umask:") == 0) {
      // The value is octal: a umask of 0022 gives 0666 & ~0022 = 0644.
      return 0666 & ~mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
  }
  return 0644;
}

// The finished file keeps the mode of the file it replaces, as writing over
// that file in place would.
mode_t FinishedMode(const std::string& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  return NewFileMode();
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  // "a.map" gives ".", "/a.map" gives "/", and "/maps/a.map" gives "/maps".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Makes a rename in `folder` durable. The new file is in place already, so a
// failure here is not one of the write.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// The file that a writer fills beside its target: created exclusively under
// the target's name followed by six random characters, mode 0600, and
// removed again unless Finish renamed it over the target.
class RecordFile::NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  bool Create(const std::string& target) {
    // mkostemp replaces the six X characters in place, so it needs a writable, null-terminated
    // copy. Sharing the target's folder lets the later rename stay within one file system.
    std::vector<char> name(target.begin(), target.end());
    name.insert(name.end(), {'X', 'X', 'X', 'X', 'X', 'X', '\0'});
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    // Set only after success, so the destructor cannot unlink a name that was not created here.
    path_ = name.data();
    return true;
  }

  bool Write(const uint8_t* data, size_t size) {
    while (size > 0) {
      size_t chunk = size;
      const int64_t limit = limit_;
      if (limit >= 0) {
        if (written_ >= limit) {
          errno = ENOSPC;
          return false;
        }
        chunk = std::min(chunk, size_t(limit - written_));
      }
      const ssize_t done = ::write(fd_, data, chunk);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) return false;
      data += done;
      size -= size_t(done);
      written_ += done;
    }
    return true;
  }

  // Gives the file its final mode, flushes it to disk, closes it and renames
  // it over `target`.
  bool Finish(const std::string& target) {
    // The sync must precede the rename, or a crash could leave the target's name on a file whose
    // contents never reached the disk.
    if (::fchmod(fd_, FinishedMode(target)) != 0 || ::fsync(fd_) != 0) return false;
    // fd_ becomes -1 even when close fails, so the destructor cannot close the same descriptor
    // twice.
    if (::close(std::exchange(fd_, -1)) != 0) return false;
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    path_.clear();
    SyncFolder(FolderOf(target));
    return true;
  }

 private:
  std::string path_;  // empty once renamed
  int fd_ = -1;
  int64_t written_ = 0;
  // A test's limit on the bytes written (EngineTuning); -1 none.
  const int64_t limit_ = Engine::Tuning().recordFileWriteLimit;
};

RecordFile::RecordFile() { Reset(); }

RecordFile::~RecordFile() { Close(); }

void RecordFile::Reset() {
  mode_ = 0;
  newFile_.reset();
  // Swapping with an empty vector frees the memory, which clear() would keep.
  std::vector<uint8_t>().swap(body_);
  readAt_ = 0;
  reserved = 0;
  version = 0;
  compressOnWrite = 0;
  compressed = 0;
}

int RecordFile::Open(const char* path, const char* mode, uint32_t magic) {
  if (!path || !*path) return kRfFailed;
  if (IsOpen()) return kRfAlreadyOpen;
  const char letter = ModeLetter(mode);
  if (!letter) return kRfFailed;
  path_ = path;
  magic_ = magic;
  const int result = letter == 'r' ? OpenForReading() : OpenForWriting();
  if (result == kRfOk) mode_ = letter;
  return result;
}

int RecordFile::OpenForReading() {
  const FilePtr file(std::fopen(path_.c_str(), "rbe"));
  if (!file) return kRfCannotOpen;
  uint8_t head[kHeaderSize];
  if (std::fread(head, 1, kHeaderSize, file.get()) != kHeaderSize || GetLe32(head) != magic_) {
    return kRfBadHeader;
  }
  std::vector<uint8_t> stored;
  if (!ReadToEnd(file.get(), stored)) return kRfCannotOpen;
  compressed = GetLe32(head + 4) == 1 ? 1 : 0;  // any other value: plain
  compressOnWrite = compressed;
  reserved = GetLe32(head + 8);
  version = GetLe32(head + 12);
  body_ = compressed ? LzssDecode(stored.data(), stored.size()) : std::move(stored);
  readAt_ = 0;
  return kRfOk;
}

int RecordFile::OpenForWriting() {
  // A target that could not be written in place is not replaced either.
  struct stat st {};
  // A rename needs write permission on the folder, not on the file, so without this test a
  // read-only target would be replaced. A target that does not exist yet passes.
  if (::stat(path_.c_str(), &st) == 0 &&
      (S_ISDIR(st.st_mode) || ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0)) {
    return kRfCannotOpen;
  }
  auto file = std::make_unique<NewFile>();
  if (!file->Create(path_)) return kRfCannotOpen;
  newFile_ = std::move(file);
  // Fixed here for the header and the encoding alike; changing compressOnWrite after Open has no
  // effect on this file.
  compressed = compressOnWrite ? 1 : 0;
  body_.clear();
  return kRfOk;
}

int RecordFile::Close() {
  if (!IsOpen()) return kRfNotOpen;
  const int result = mode_ == 'w' ? Commit() : kRfOk;
  // Runs after a failed commit too: dropping newFile_ deletes the unfinished file, and a target
  // not yet renamed over keeps its old contents.
  Reset();
  return result;
}

int RecordFile::Commit() {
  uint8_t head[kHeaderSize];
  PutLe32(head, magic_);
  PutLe32(head + 4, compressed);
  PutLe32(head + 8, reserved);
  PutLe32(head + 12, version);
  const std::vector<uint8_t> coded =
      compressed ? LzssEncode(body_.data(), body_.size()) : std::vector<uint8_t>();
  const std::vector<uint8_t>& stored = compressed ? coded : body_;
  const bool written = newFile_->Write(head, sizeof head) &&
                       newFile_->Write(stored.data(), stored.size()) && newFile_->Finish(path_);
  return written ? kRfOk : kRfFailed;
}

uint64_t RecordFile::BytesLeft() const { return mode_ == 'r' ? body_.size() - readAt_ : 0; }

int RecordFile::ReadBlock(void* out, size_t length) {
  if (mode_ != 'r') return kRfNoStream;
  // readAt_ never passes the body's size, so the subtraction cannot wrap. A short read still uses
  // up what is left: with 3 bytes remaining, ReadDword moves to the end, returns kRfShortRead and
  // leaves its output unchanged.
  const size_t take = std::min(length, body_.size() - readAt_);
  if (take) std::memcpy(out, body_.data() + readAt_, take);
  readAt_ += take;
  return take == length ? kRfOk : kRfShortRead;
}

int RecordFile::ReadByte(uint8_t* out) {
  uint8_t b;
  const int r = ReadBlock(&b, 1);
  if (r == kRfOk) *out = b;
  return r;
}

int RecordFile::ReadWord(uint16_t* out) {
  uint8_t b[2];
  const int r = ReadBlock(b, 2);
  if (r == kRfOk) *out = uint16_t(b[0] | (b[1] << 8));
  return r;
}

int RecordFile::ReadDword(uint32_t* out) {
  uint8_t b[4];
  const int r = ReadBlock(b, 4);
  if (r == kRfOk) *out = GetLe32(b);
  return r;
}

int RecordFile::ReadDword(int32_t* out) {
  uint32_t v;
  const int r = ReadDword(&v);
  if (r == kRfOk) *out = static_cast<int32_t>(v);
  return r;
}

// Only memory is touched here, so a full disk shows up first in the result of Close.
int RecordFile::WriteBlock(const void* data, size_t length) {
  if (mode_ != 'w') return kRfNoStream;
  const auto* bytes = static_cast<const uint8_t*>(data);
  body_.insert(body_.end(), bytes, bytes + length);
  return kRfOk;
}

int RecordFile::WriteByte(uint8_t value) { return WriteBlock(&value, 1); }

int RecordFile::WriteWord(uint16_t value) {
  const uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
  return WriteBlock(b, 2);
}

int RecordFile::WriteDword(uint32_t value) {
  uint8_t b[4];
  PutLe32(b, value);
  return WriteBlock(b, 4);
}
