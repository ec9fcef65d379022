#pragma once
// Debian's nginx (/usr/sbin/nginx) serving a folder on a free port of
// 127.0.0.1, for end-to-end tests against a real web server.
//
// The constructor writes a configuration of its own into a fresh folder
// under the build tree (prefix, pid file, logs and every temp path there;
// one process in the foreground: "daemon off", "master_process off"),
// starts nginx with it and waits until it accepts connections. The
// destructor stops that process (by its id) and removes the folder.
//
// A missing nginx is an error, never a reason to skip: tests check
// Running() with ASSERT_TRUE and print Error().
//
//   NginxFixture nginx(siteFolder);
//   ASSERT_TRUE(nginx.Running()) << nginx.Error();
//   ... fetch nginx.Url("/index.html") ...
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

class NginxFixture {
 public:
  explicit NginxFixture(const std::string& rootFolder);
  ~NginxFixture();
  NginxFixture(const NginxFixture&) = delete;
  NginxFixture& operator=(const NginxFixture&) = delete;

  bool Running() const { return pid_ > 0; }
  const std::string& Error() const { return error_; }
  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(std::string_view path = "/") const;

 private:
  bool Start(const std::string& rootFolder);
  void Stop();

  std::string folder_;
  std::string error_;
  uint16_t port_ = 0;
  pid_t pid_ = -1;
};
