/*
 * Takes a picture of an X window by running ImageMagick's import as a child process.
 * SaveScreenshot builds the file name from the running test and hands over to SaveScreenshotAs,
 * which polls the window through an XClient of its own until it has painted, then creates the
 * folder, spawns import and waits for it. A window that stays blank fails the test, while a
 * picture that cannot be taken only gives an empty path.
 */
#include "screenshots.h"

#include "wait_for.h"
#include "x_client.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <vector>

extern char** environ;

// Works byte by byte: "Suite/Case.Name/0" becomes "Suite_Case.Name_0".
std::string SanitisedFileName(std::string name) {
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  return name;
}

std::string ScreenshotFolder() { return std::string(ORVALE_BINARY_DIR) + "/screenshots"; }

std::string SaveScreenshot(const std::string& display, unsigned long window,
                           const std::string& windowName, ScreenshotCheck check) {
  std::string test = "run";
  // Outside a running test there is no current test info and the name stays "run".
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    test = std::string(info->test_suite_name()) + "." + info->name();
  const std::string path =
      ScreenshotFolder() + "/" + SanitisedFileName(test) + "-" + SanitisedFileName(windowName) + ".png";
  return SaveScreenshotAs(display, window, path, windowName, check);
}

std::string SaveScreenshotAs(const std::string& display, unsigned long window,
                             const std::string& path, const std::string& windowName,
                             ScreenshotCheck check) {
  if (check == ScreenshotCheck::kPainted) {
    XClient client(display);
    // An unmapped window gives an empty picture, which counts as one colour, so this waits for
    // mapping as well as painting.
    const bool painted = WaitFor([&] { return !client.Picture(window).IsOneColour(); },
                                 std::chrono::seconds(10));
    if (!painted) ADD_FAILURE() << "window \"" << windowName << "\" shows one colour only: it never painted";
  }
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  // "-screen" reads the window's place on the screen, as the user sees it:
  // a dialog or menu over the window shows, where reading the window alone
  // would give undefined (black) pixels for the covered part.
  std::vector<std::string> args = {"import", "-display", display, "-window", id, "-screen", path};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change before the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "import", nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  return path;
}
