#pragma once
// A built program started as its user would start it, on a private X
// server, with scratch folders of its own: HOME, XDG_CONFIG_HOME and
// XDG_CACHE_HOME under <build>/gui-runs/<test>/ (XDG_DATA_HOME is
// ~/.local/share there; kept for the test to look
// at, made afresh by each run), and XDG_RUNTIME_DIR a short folder under
// /tmp (a Unix socket path there fits sun_path). The program is stopped by
// its process id when the object goes, if it is still running. A run given
// the folders of another (a second copy of the program beside the first)
// leaves their runtime folder to the run that made it.
//
//   PrivateXServer x;
//   ProgramRun run(QUENDRIX_PATH, x);
//   XClient client(x.Display());
//   ASSERT_TRUE(WaitFor([&] { return !client.WindowsOf(run.Pid()).empty(); }));
//   client.Close(client.WindowsOf(run.Pid()).front().id);
//   EXPECT_EQ(run.WaitForExit(), 0);
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class PrivateXServer;

class ProgramRun {
 public:
  struct Folders {
    std::string home, config, cache, runtime;
    // The program's working folder; empty: the test's.
    std::string workingFolder;
    // A file that takes the program's standard error stream (made afresh);
    // empty: the test's own.
    std::string errorFile;
  };
  // Makes the scratch folders (a second run in one test takes `name` to
  // keep them apart, or the same `name` to reuse them).
  static Folders MakeFolders(const std::string& name = "run");

  ProgramRun(const std::string& program, const PrivateXServer& x,
             std::vector<std::string> args = {}, const std::string& name = "run");
  ProgramRun(const std::string& program, const PrivateXServer& x, const Folders& folders,
             std::vector<std::string> args = {});
  ~ProgramRun();
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  pid_t Pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  const Folders& Scratch() const { return folders_; }

  // The exit status once the program ended within `limit` (a signal gives
  // 128 + its number); none when it is still running.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(30));

 private:
  void Start(const std::string& program, const std::string& display,
             const std::vector<std::string>& args);

  Folders folders_;
  bool ownsRuntime_ = true;
  pid_t pid_ = -1;
  std::optional<int> status_;
};
