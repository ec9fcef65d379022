#pragma once
// The program's local-protocol service "FENWOLD" and the single-instance
// hand-off.
//
// A second start with a map asks the running copy to open it (topic
// "OPEN", the path in the item) and ends; the running copy answers at once
// and opens the map at its next idle time, never inside the server's
// callback (a pump may be running a read or a save then). Browsers that
// the launcher registered poke their location (topic "WWW_URLEcho"); the
// pages ("text/html", "internal/parser") are queued and, at idle time, the
// active map window selects the page, in arrival order.
#include <string>
#include <vector>

#include "core/idle_tasks.h"

// The hand-off of a start with a command line: true when a running copy
// answered the open request (this copy then ends). Waits at most 3000 ms
// from the connection; a running copy that does not answer in that time,
// or refuses, is left alone (false), as is a start without a listening copy.
bool SendOpenToRunningInstance(const std::string& commandLine);

// Starts the server; 0 on success, else 1 (the program then runs without
// one: another live copy serves the name, or the run folder is unusable;
// one line on standard error says why).
int StartDdeServer();
// Ends the server: conversations closed, the socket removed while it is
// still the one this copy bound. Nothing when it did not start.
void StopDdeServer();
bool DdeServerRunning();

// One pending browser echo: delivered at idle time (not while a modal
// dialog or a busy state runs). The echoes go in the order they came.
class CUrlEchoTask final : public CIdleTask {
 public:
  explicit CUrlEchoTask(std::string text);
  ~CUrlEchoTask() override;
  bool OnIdle(long count) override;

  std::string text;
};

// One pending open request of a second start: at idle time the main
// window is restored when iconized (not raised) and the map opened.
class COpenRequestTask final : public CIdleTask {
 public:
  explicit COpenRequestTask(std::string path);
  ~COpenRequestTask() override;
  bool OnIdle(long count) override;

  std::string path;
};
