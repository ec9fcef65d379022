/*
 * Keeps one process-wide set of launch callbacks, created on first use and swapped whole.
 */
#include "launch/launch_host.h"

LaunchHost& TheLaunchHost() {
  static LaunchHost host;
  return host;
}

LaunchHost SetLaunchHost(LaunchHost host) {
  LaunchHost previous = std::move(TheLaunchHost());
  TheLaunchHost() = std::move(host);
  return previous;
}
