#pragma once
// The check that a proxy's host name resolves.
#include <string>

// WinSock's code for a host that is not found.
constexpr int kHostNotFound = 11001;

// 0 when `host` resolves; otherwise the error in WinSock's terms:
// kHostNotFound for an empty or unknown name (EAI_NONAME, EAI_NODATA), 11002
// for a temporary failure (EAI_AGAIN), 11003 for a lasting one (EAI_FAIL),
// and getaddrinfo's own code for any other failure.
int HostLookupError(const std::string& host);
