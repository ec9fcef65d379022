#pragma once
// What the launcher's in-process tests share: the program's server started
// for the test, a recording stand-in for the map documents (what was
// opened, which echoes reached the active document), the fake browser
// under names of the test's choosing (its file name is its service) with
// its log, and raw connections to the program's socket.
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "launch/launch_host.h"

namespace launchtest {

// Records the map documents' side while it exists.
class RecordingHost {
 public:
  RecordingHost();
  ~RecordingHost();
  struct Open {
    std::string path;
    bool untitled;
  };
  std::vector<Open> Opens() const;
  std::vector<std::string> Echoes() const;

 private:
  struct State {
    mutable std::mutex mutex;
    std::vector<Open> opens;
    std::vector<std::string> echoes;
  };
  std::shared_ptr<State> state_;
  LaunchHost previous_;
};

// One record of the fake browser's log.
using LogRecord = std::vector<std::string>;

// A fake browser named `name` in the test's folder, logging to its own file.
class FakeBrowser {
 public:
  explicit FakeBrowser(const std::string& name);
  ~FakeBrowser();  // ends every copy that logged a start
  const std::string& Path() const { return path_; }
  const std::string& Name() const { return name_; }
  std::vector<LogRecord> Log() const;
  // The records other than "start" and "end", as "kind topic item" texts.
  std::vector<std::string> Conversation() const;
  // The argument vectors of its starts.
  std::vector<std::vector<std::string>> Starts() const;
  // Asks the running copy to poke an echo to the program; its answer.
  std::string Echo(const std::string& text);
  // Asks the running copy to end, and waits until it has.
  bool Quit();
  void ClearLog();

 private:
  std::string name_, path_, logPath_;
};

// The fake browser named "deskbrowser" as the desktop's default for
// "http" and "text/html" while it exists: a desktop entry in the XDG data
// folder, the choice in mimeapps.list of the XDG configuration folder.
class DesktopBrowser {
 public:
  DesktopBrowser();
  ~DesktopBrowser();
  bool Ready() const { return ready_; }
  FakeBrowser browser{"deskbrowser"};

 private:
  std::string entry_, choices_;
  bool ready_ = false;
};

// The folder of the test's peers and files.
std::string PeerFolder();

// Sets option 25 and 26 on the user-interface thread.
void SetBrowserOptions(const std::string& browser, int synchronize);

// A raw connection to the program's socket, for frames a well-behaved
// client never sends. fd -1 when it could not connect.
struct RawConnection {
  RawConnection();
  ~RawConnection();
  bool Send(const std::string& bytes);
  // Waits for the connection to be closed by the server; true when it was
  // within `limit` (bytes received before it are ignored).
  bool ClosedWithin(std::chrono::milliseconds limit);
  int fd = -1;
};

// The frame's bytes (a valid frame).
std::string FrameBytes(int type, const std::vector<std::string>& texts);

}  // namespace launchtest
