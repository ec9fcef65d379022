/*
 * Makes a one-page map file and later recognises it in a running program by its server domain.
 * Writing and recognising both go through DomainOf, so the same name has to be given to both.
 */
#include "second_start_maps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "map_builder.h"
#include "platform/local_socket.h"
#include "x_client.h"

std::string DomainOf(const std::string& name) {
  std::string domain = name;
  std::replace(domain.begin(), domain.end(), ' ', '-');
  return domain + ".example";
}

void WriteMapFile(const std::string& path, const std::string& name) {
  const std::string domain = DomainOf(name);
  MapBuilder builder(("http://" + domain + "/index.html").c_str());
  builder.server->ServerDomain = builder.server->Pool.Intern(domain.c_str());
  builder.site->HomePage = builder.Page("index.html");
  // A fatal assertion leaves only this function; the calling test runs on.
  ASSERT_EQ(builder.site->WriteMap(path.c_str(), 0, nullptr, nullptr), 0) << path;
}

bool FirstCopyShows(XClient& client, pid_t pid, const std::string& name) {
  const std::string domain = DomainOf(name);
  for (const XWindowInfo& window : client.WindowsOf(pid)) {
    // The length is compared first, because for a shorter title the unsigned subtraction would
    // wrap round.
    if (window.title.size() >= domain.size() &&
        window.title.compare(window.title.size() - domain.size(), domain.size(), domain) == 0)
      return true;
  }
  return false;
}

std::string ConnectFrame(const std::string& service, const std::string& topic) {
  return ipc::EncodeFrame({ipc::FrameType::kConnect, {service, topic}}).value_or(std::string());
}
