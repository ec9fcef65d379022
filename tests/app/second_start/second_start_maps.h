#pragma once
// The maps the second-start tests hand over, and how the first copy shows
// that it opened one: each map's server domain is "<name>.example" (spaces
// made dashes), which an opened map window carries as its title, so the
// main window's title ends with it.
#include <sys/types.h>

#include <string>

class XClient;

// Writes a small map whose domain is made from `name` to `path`.
void WriteMapFile(const std::string& path, const std::string& name);
// The domain of the map written for `name`.
std::string DomainOf(const std::string& name);
// Whether a top-level window of `pid` is titled with the map's domain.
bool FirstCopyShows(XClient& client, pid_t pid, const std::string& name);
// The bytes of a CONNECT frame of the local protocol.
std::string ConnectFrame(const std::string& service, const std::string& topic);
