/*
 * Spawns a program with its own display and folders, and collects its exit status by polling. The
 * constructors settle the folders and who removes the runtime one, then Start builds the argument
 * and environment lists and spawns. WaitForExit reaps the child and stores its status, which the
 * destructor relies on to tell whether there is still a process to stop.
 */
#include "program_run.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "x_server.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Outside a running test there is no test info, and the folder is named "run".
std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("run");
}

}  // namespace

ProgramRun::Folders ProgramRun::MakeFolders(const std::string& name) {
  Folders folders;
  const fs::path base = fs::path(ORVALE_BINARY_DIR) / "gui-runs" / TestName() / name;
  std::error_code ignored;
  fs::remove_all(base, ignored);
  folders.home = (base / "home").string();
  folders.config = (base / "home/.config").string();
  folders.cache = (base / "home/.cache").string();
  fs::create_directories(folders.config, ignored);
  fs::create_directories(folders.cache, ignored);
  // mkdtemp writes the unique name over the X's, so this has to be a writable array. If it fails,
  // runtime stays empty and Start tries again.
  char runtime[] = "/tmp/orv-XXXXXX";
  if (::mkdtemp(runtime)) folders.runtime = runtime;
  return folders;
}

ProgramRun::ProgramRun(const std::string& program, const PrivateXServer& x,
                       std::vector<std::string> args, const std::string& name)
    : folders_(MakeFolders(name)) {
  Start(program, x.Display(), args);
}

// Ownership is decided from the folders as given, before Start makes a missing runtime folder;
// afterwards the folder would exist in both cases.
ProgramRun::ProgramRun(const std::string& program, const PrivateXServer& x,
                       const Folders& folders, std::vector<std::string> args)
    : folders_(folders),
      ownsRuntime_(folders.runtime.empty() || !fs::is_directory(folders.runtime)) {
  Start(program, x.Display(), args);
}

void ProgramRun::Start(const std::string& program, const std::string& display,
                       const std::vector<std::string>& args) {
  if (folders_.runtime.empty() || !fs::is_directory(folders_.runtime)) {
    char runtime[] = "/tmp/orv-XXXXXX";
    folders_.runtime = ::mkdtemp(runtime) ? runtime : "";
  }
  // The program's environment: this one's, with its own display and folders.
  std::vector<std::string> environment;
  // The "=" makes the whole name match: "HOME=" drops HOME=/root but keeps HOMEDIR=/x.
  // WAYLAND_DISPLAY and SYSTEMROOT are dropped and not set again below.
  const char* replaced[] = {"DISPLAY=", "HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",
                            "XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "WAYLAND_DISPLAY=",
                            "SYSTEMROOT="};
  for (char** entry = environ; *entry; ++entry) {
    bool keep = true;
    for (const char* prefix : replaced) keep = keep && std::string(*entry).rfind(prefix, 0) != 0;
    if (keep) environment.emplace_back(*entry);
  }
  environment.push_back("DISPLAY=" + display);
  environment.push_back("HOME=" + folders_.home);
  environment.push_back("XDG_CONFIG_HOME=" + folders_.config);
  environment.push_back("XDG_CACHE_HOME=" + folders_.cache);
  environment.push_back("XDG_DATA_HOME=" + folders_.home + "/.local/share");
  environment.push_back("XDG_RUNTIME_DIR=" + folders_.runtime);
  environment.push_back("GDK_BACKEND=x11");
  environment.push_back("NO_AT_BRIDGE=1");

  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  // These pointers lead into the strings, so both string lists must be complete by now and outlive
  // the spawn. Each pointer list ends with a null.
  for (std::string& text : argvText) argv.push_back(text.data());
  argv.push_back(nullptr);
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the order added, so a relative errorFile is looked up from the new working
  // folder.
  if (!folders_.workingFolder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, folders_.workingFolder.c_str());
  if (!folders_.errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, folders_.errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
    pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

std::optional<int> ProgramRun::WaitForExit(std::chrono::milliseconds limit) {
  // A reaped process id may be given to another process, so later calls answer from status_. A
  // failed start returns none at once.
  if (status_ || pid_ <= 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // An exit code of 3 gives 3; an end by SIGTERM (15) gives 143.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    // Tested after waitpid, so even a limit of zero looks at the process once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGTERM);
    // A child that outlasts SIGTERM for five seconds is killed, then waited for so that it does
    // not stay a zombie.
    if (!WaitForExit(std::chrono::seconds(5))) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  std::error_code ignored;
  if (ownsRuntime_ && !folders_.runtime.empty()) fs::remove_all(folders_.runtime, ignored);
}
