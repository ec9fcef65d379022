// Preloaded into Ferrule by its tests (LD_PRELOAD) so that host names are
// resolved from a table instead of a name server.
//
//  - ORVALE_TEST_HOSTS: "name=code;name=code...": code 0 resolves the name
//    (to 127.0.0.1), any other code is returned as getaddrinfo's failure.
//    A name not in the table is not found (EAI_NONAME).
//  - ORVALE_TEST_LOOKUP_LOG: a file to which every name looked up is
//    appended, one a line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <netdb.h>
#include <sys/socket.h>

namespace {

int TableCode(std::string_view name) {
  const char* table = std::getenv("ORVALE_TEST_HOSTS");
  std::string_view rest = table ? table : "";
  while (!rest.empty()) {
    const auto end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const auto equals = entry.rfind('=');
    if (equals != std::string_view::npos && entry.substr(0, equals) == name) {
      return std::atoi(std::string(entry.substr(equals + 1)).c_str());
    }
  }
  return EAI_NONAME;
}

void LogLookup(const char* name) {
  const char* log = std::getenv("ORVALE_TEST_LOOKUP_LOG");
  if (!log) return;
  if (std::FILE* file = std::fopen(log, "a")) {
    std::fprintf(file, "%s\n", name);
    std::fclose(file);
  }
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
  const std::string_view name = node ? node : "";
  LogLookup(node ? node : "");
  const int code = TableCode(name);
  if (code != 0) return code;

  using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  const auto real = reinterpret_cast<Lookup>(::dlsym(RTLD_NEXT, "getaddrinfo"));
  addrinfo numeric{};
  numeric.ai_flags = AI_NUMERICHOST;
  numeric.ai_family = AF_INET;
  numeric.ai_socktype = hints ? hints->ai_socktype : 0;
  return real ? real("127.0.0.1", service, &numeric, result) : EAI_FAIL;
}
