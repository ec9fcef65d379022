// The real program ended by the session or the user's terminal: SIGTERM,
// SIGINT and SIGHUP end it with status 128 + the signal, after its exit
// work (the settings written, the engine's temp folder gone), as in-process
// tests check in detail.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "program_run.h"
#include "wait_for.h"
#include "x_client.h"
#include "x_server.h"

namespace fs = std::filesystem;

namespace {

class Termination : public ::testing::TestWithParam<int> {};

TEST_P(Termination, TheProgramEndsTidilyWithStatus128PlusTheSignal) {
  const int number = GetParam();
  PrivateXServer x;
  ASSERT_TRUE(x.Running());
  XClient client(x.Display());
  ProgramRun run(QUENDRIX_PATH, x, {}, "signal-" + std::to_string(number));
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(WaitFor([&] {
    for (const XWindowInfo& window : client.WindowsOf(run.Pid()))
      if (window.title == "Ambrelle") return true;
    return false;
  }));
  // Moved as a window manager moves it: the new place must be kept.
  for (const XWindowInfo& window : client.WindowsOf(run.Pid()))
    if (window.title == "Ambrelle") client.MoveResize(window.id, 40, 30, 700, 500);
  ASSERT_TRUE(WaitFor([&] {
    for (const XWindowInfo& window : client.WindowsOf(run.Pid()))
      if (window.title == "Ambrelle" && window.width == 700) return true;
    return false;
  }));
  ASSERT_EQ(::kill(run.Pid(), number), 0);
  EXPECT_EQ(run.WaitForExit(), 128 + number);

  std::ifstream settings(run.Scratch().config + "/orvale/Ambrelle/1.0.ini");
  std::ostringstream text;
  text << settings.rdbuf();
  EXPECT_NE(text.str().find("Application="), std::string::npos) << text.str();
  std::error_code none;
  for (const auto& entry : fs::directory_iterator(run.Scratch().cache + "/orvale", none))
    ADD_FAILURE() << "left in the cache folder: " << entry.path();
}

std::string SignalName(const ::testing::TestParamInfo<int>& param) {
  return param.param == SIGTERM ? "SIGTERM" : param.param == SIGINT ? "SIGINT" : "SIGHUP";
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         SignalName);

}  // namespace
