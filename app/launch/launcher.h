#pragma once
// The launcher: opens one map object in an outside program as its launch
// record says (helper_app.h builds the record), or, for a map document of
// the program's own type, opens it here as a document.
//
// The record's template is split into words and each argument value goes
// into its word whole; the program is started with posix_spawnp and that
// argument vector, never through a shell. Then the profile's topics are
// walked over the local protocol: connect, and when nothing answers start
// the program (at most once per launch) and try the connect again every
// 50 ms for up to 2000 ms; each transaction waits up to 30000 ms with the
// windows painted, and Escape gives it up. The browsers asked for location
// echoes are remembered and unregistered at exit.
#include <cstdint>
#include <set>
#include <string>

#include "services/engine_services.h"

struct MapObject;

// -1 for a map document without a local copy; 0 otherwise, also when
// nothing could be started. `record.command` holds the substituted command
// line on return (when it fits).
int LaunchHelper(MapObject* object, HelperLaunchRecord& record);

// The registry lookups of the default browser, on the desktop's
// associations: the command of the default program of URL scheme `name`
// ("http"), or of the files of extension `extension` (".htm"), cut at its
// first "%". False when there is none.
bool GetShellOpenCommand(const std::string& name, std::string& command);
bool GetExtensionOpenCommand(const std::string& extension, std::string& command);

// The services of the browsers asked for location echoes in this run.
class CUrlEchoMap {
 public:
  bool Contains(const std::string& service) const { return services_.count(service) != 0; }
  void Add(const std::string& service) { services_.insert(service); }
  const std::set<std::string>& Services() const { return services_; }
  // Pokes "WWW_UnRegisterURLEcho" with item "FENWOLD" to each (3000 ms
  // each; gone ones are skipped), then forgets them. The program calls it
  // at exit, before the toolkit goes.
  void UnregisterAll();

 private:
  std::set<std::string> services_;
};

CUrlEchoMap& TheUrlEchoMap();
