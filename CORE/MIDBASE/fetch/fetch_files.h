#pragma once
// The cache folder of the fetch layer and its temp files "Z<number>".
//
// The folder is option 36 ("CacheDirectory") as the settings lookup gives it
// ("%TEMPDIR%" already expanded to this process's private temp folder); an
// empty text gives the private temp folder too. It is settled by the first
// call of a run, created when missing. Temp files are made only by this
// process, exclusively (never through an existing name or a symbolic link),
// mode 0600; a name that exists already is skipped for the next number.
// Everything here is thread-safe.
#include <cstdint>
#include <optional>
#include <string>

// GetCacheFolder's answer when the folder cannot be written to.
constexpr int kCacheFolderUnusable = 888;

// Copies the cache folder's text; returns 0, or kCacheFolderUnusable when it
// is not usable.
int GetCacheFolder(std::string& folder);
// The path of temp file `number`; empty when the cache folder is not usable.
std::string TempFilePath(int32_t number);
// Removes temp file `number`; returns 1, or 0 when the folder is not usable.
int DeleteTempFile(int32_t number);

// A temp file just made, open for writing; closed when the record goes.
class TempFile {
 public:
  TempFile(int32_t number, std::string path, int fd);
  ~TempFile();
  TempFile(TempFile&& other) noexcept;
  TempFile& operator=(TempFile&& other) noexcept;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int32_t Number() const { return number_; }
  const std::string& Path() const { return path_; }
  // Writes the whole block; false on a write error.
  bool Write(const char* data, std::size_t length);
  void Close();

 private:
  int32_t number_;
  std::string path_;
  int fd_;
};

// Makes the next temp file from the counter; none when it cannot be made.
std::optional<TempFile> CreateTempFile();
// Takes the number that CreateTempFile would take now (names that exist are
// skipped alike) without making the file: a request whose body is never
// kept (a HEAD). None when the cache folder could not take the file.
std::optional<int32_t> TakeTempNumber();

// The counter of temp-file numbers (they stay 0 or more).
void SeedTempCounter(int32_t first);
int32_t NextTempNumber();

// Lets the next call read the cache folder afresh (the end of a run).
void ForgetCacheFolder();
