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

namespace {

std::string Sanitised(std::string name) {
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) c = '_';
  }
  return name;
}

}  // namespace

std::string ScreenshotFolder() { return std::string(ORVALE_BINARY_DIR) + "/screenshots"; }

std::string SaveScreenshot(const std::string& display, unsigned long window,
                           const std::string& windowName, ScreenshotCheck check) {
  if (check == ScreenshotCheck::kPainted) {
    XClient client(display);
    const bool painted = WaitFor([&] { return !client.Picture(window).IsOneColour(); },
                                 std::chrono::seconds(10));
    if (!painted) ADD_FAILURE() << "window \"" << windowName << "\" shows one colour only: it never painted";
  }
  std::error_code ignored;
  std::filesystem::create_directories(ScreenshotFolder(), ignored);
  std::string test = "run";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    test = std::string(info->test_suite_name()) + "." + info->name();
  const std::string path =
      ScreenshotFolder() + "/" + Sanitised(test) + "-" + Sanitised(windowName) + ".png";
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  std::vector<std::string> args = {"import", "-display", display, "-window", id, path};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "import", nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {};
  return path;
}
