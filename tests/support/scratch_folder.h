#pragma once
// A folder of its own under the build tree for one test, removed with the
// object (and everything in it).
#include <string>

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& Path() const { return path_; }
  // The path of `name` inside the folder.
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
  // Writes the file `name` inside the folder, making the folders on its way.
  void Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

// A fresh path (the file is not made) in a scratch folder that this test
// binary keeps for its whole run and removes at its end.
std::string ScratchPath(const std::string& name);
