/*
 * Makes the texts a fetch presents itself with from the host name, and reads the proxy name from a
 * settings file. One process-wide record caches them, and its mutex is held for the whole of each
 * call that uses it, file reading included. Callers receive copies. The machine id functions touch
 * no shared state, so the builders can call them with the mutex held.
 */
#include "fetch/fetch_identity.h"

#include <mutex>

#include <limits.h>
#include <unistd.h>

#include "platform/ascii.h"
#include "platform/folders.h"
#include "platform/profile_file.h"

const char kProductToken[] = "Orvale_Tessary";

namespace {

constexpr std::size_t kMachineIdLength = 11;
constexpr std::size_t kComputerNameLength = 14;
constexpr std::size_t kProxyNameLength = 126;

// The robot comment of the User-Agent line.
constexpr char kRobotComment[] =
    "(robot run by an end user; see http://www.orvale.com/robot.html)\r\n";

// Never destroyed: a worker that was given up may still use it at exit.
struct Identity {
  // Guards every field below. It is not recursive, so code holding it must not call another
  // function here that locks it.
  std::mutex mutex;
  bool lineBuilt = false;
  std::string line;
  bool robotBuilt = false;
  std::string robot;
  bool proxyRead = false;
  std::string proxy;
  // The proxy settings file, found once: the folder does not move during a
  // run, and finding it may make it (a walk of mkdir calls).
  std::string proxyFile;
};

Identity& TheIdentity() {
  // The language runs this initializer once even when several threads arrive first together.
  static Identity* identity = new Identity;
  return *identity;
}

}  // namespace

int MachineIdOfName(std::string_view computerName, std::string& id) {
  // Without a dot, find gives npos and the whole name stays; a leading dot leaves nothing, which
  // ends in kNoMachineId.
  std::string_view name = computerName.substr(0, computerName.find('.'));
  name = name.substr(0, kComputerNameLength);
  id.clear();
  if (name.empty()) return kNoMachineId;
  // Short names repeat: "AB" gives 'z' from (97 + 6) % 26 = 25, then 'h' from (98 + 13) % 26 = 7,
  // then 'a' again, now shifted by 20, gives 'n'.
  for (std::size_t i = 0; i < kMachineIdLength; ++i) {
    const auto c = static_cast<unsigned char>(AsciiLower(name[i % name.size()]));
    // Shifted by the name's length and the position, kept within a-z.
    const std::size_t shift = name.size() * 3 + i * 7;
    id.push_back(static_cast<char>('a' + (c + shift) % 26));
  }
  return 0;
}

int GetMachineId(std::string& id) {
  // Zero-filled and passed one byte short, so the text stays terminated even if a long name is
  // cut.
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) {
    id.clear();
    return kNoMachineId;
  }
  return MachineIdOfName(name, id);
}

int BuildUserAgentLine(std::string& line) {
  Identity& identity = TheIdentity();
  std::lock_guard<std::mutex> lock(identity.mutex);
  if (identity.lineBuilt) {
    line = identity.line;
    return 0;
  }
  std::string id;
  const int result = GetMachineId(id);
  identity.line = std::string("User-Agent: ") + kProductToken + "/" +
                  (result == 0 ? id + " " : std::string(" ")) + kRobotComment;
  identity.lineBuilt = true;
  line = identity.line;
  return result;
}

int GetRobotName(std::string& name) {
  Identity& identity = TheIdentity();
  std::lock_guard<std::mutex> lock(identity.mutex);
  if (!identity.robotBuilt) {
    std::string id;
    if (GetMachineId(id) != 0) {
      name = kProductToken;
      return kNoMachineId;
    }
    identity.robot = std::string(kProductToken) + "/" + id;
    identity.robotBuilt = true;
  }
  name = identity.robot;
  return 0;
}

int GetProxyName(std::string& name) {
  Identity& identity = TheIdentity();
  std::lock_guard<std::mutex> lock(identity.mutex);
  if (identity.proxyRead) {
    name = identity.proxy;
    return 1;
  }
  name.clear();
  // The path is kept even when no proxy name is found, so later calls only reread the file.
  if (identity.proxyFile.empty()) {
    const std::string folder = WindowsFolder();
    if (folder.empty()) return 0;
    identity.proxyFile = folder + "/tsqproxy.ini";
  }
  std::string value = ReadProfileString(identity.proxyFile, "PROXY", "ProxyName");
  value.resize(std::min(value.size(), kProxyNameLength));
  if (value.empty()) return 0;
  identity.proxy = value;
  identity.proxyRead = true;
  name = value;
  return static_cast<int>(value.size());
}

void ForgetProxyName() {
  Identity& identity = TheIdentity();
  std::lock_guard<std::mutex> lock(identity.mutex);
  identity.proxyRead = false;
  identity.proxy.clear();
  identity.proxyFile.clear();
}
