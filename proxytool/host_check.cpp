/*
 * Looks a host name up with getaddrinfo, keeps only whether that worked, and turns a failure code
 * into a WinSock number through a small table.
 */
#include "host_check.h"

#include <memory>

#include <netdb.h>
#include <sys/socket.h>

namespace {

struct AddressListFreer {
  void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};

struct CodeMapping {
  int lookupError;
  int winsockError;
};

constexpr CodeMapping kWinsockErrors[] = {
    {EAI_NONAME, kHostNotFound},
    {EAI_NODATA, kHostNotFound},
    {EAI_AGAIN, 11002},
    {EAI_FAIL, 11003},
};

}  // namespace

int HostLookupError(const std::string& host) {
  if (host.empty()) return kHostNotFound;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int error = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
  // Frees the list on every return below; unique_ptr skips the deleter when the pointer is null.
  const std::unique_ptr<addrinfo, AddressListFreer> addresses(found);
  if (error == 0) return 0;
  for (const auto& mapping : kWinsockErrors) {
    if (mapping.lookupError == error) return mapping.winsockError;
  }
  // A code outside the table, such as EAI_FAMILY, passes through unchanged, which in glibc means a
  // negative number.
  return error;
}
