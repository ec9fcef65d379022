#pragma once
// A private X server for one test process: Xvfb on a display number it
// picks itself (-displayfd), not listening on TCP, one 1280x1024 screen of
// 24 bits, no window manager. It is stopped by its process id when the
// object goes, and it dies with the test process if that ends any other
// way (a crash, an abort), so no server outlives a failed test.
//
//   PrivateXServer x;
//   ASSERT_TRUE(x.Running());
//   setenv("DISPLAY", x.Display().c_str(), 1);
#include <sys/types.h>

#include <string>

class PrivateXServer {
 public:
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool Running() const { return pid_ > 0 && !display_.empty(); }
  // ":N"
  const std::string& Display() const { return display_; }
  pid_t Pid() const { return pid_; }

  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 1024;

 private:
  pid_t pid_ = -1;
  std::string display_;
};
