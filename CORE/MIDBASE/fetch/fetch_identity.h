#pragma once
// How the fetch layer presents itself and which proxy it uses: the
// User-Agent line, the robot name that robots.txt records are matched
// against, the machine id in both, and the proxy name from the proxy
// settings file. Everything here is thread-safe.
#include <string>
#include <string_view>

// The product token in the User-Agent line and the robot name.
extern const char kProductToken[];

// Results of the id functions when the computer name cannot be read.
constexpr int kNoMachineId = 1001;

// An 11-character id (letters a-z) made from the computer's name
// (gethostname, up to the first dot, at most 14 characters, case ignored).
// Returns 0, or kNoMachineId when the name cannot be read.
int GetMachineId(std::string& id);
// The id of a computer name; kNoMachineId when the name is empty.
int MachineIdOfName(std::string_view computerName, std::string& id);

// "User-Agent: Orvale_Tessary/<id> <comment>\r\n", built on the first call,
// without the id when it cannot be made. The first call returns
// GetMachineId's result, later calls 0; a request carries the line only
// when the answer is 0.
int BuildUserAgentLine(std::string& line);

// "Orvale_Tessary/<id>", built once the id can be made; until then the
// token alone and kNoMachineId, and the next call tries again.
int GetRobotName(std::string& name);

// The proxy named by key "ProxyName" of section "PROXY" in "tsqproxy.ini"
// of the Windows folder (at most 126 characters). Read at every call until
// a non-empty name has been read; from then on that name is kept for the
// run. Returns the name's length the first time, 1 for a kept name, 0 for
// none (and `name` is empty).
int GetProxyName(std::string& name);

// Lets the next call find and read the proxy settings file afresh (the end
// of a run).
void ForgetProxyName();
