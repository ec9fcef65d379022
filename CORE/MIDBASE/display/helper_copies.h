#pragma once
// Files fetched for helper programs. A helper is started and the launch
// returns at once, so a copy made for it cannot be deleted then: it is kept
// until the end of the run and deleted then (when the engine stops, and at
// the latest when the process exits).
#include <string>

// Keeps the file at `path` until ReleaseHelperCopies.
void KeepHelperCopy(const std::string& path);
// Deletes every kept file.
void ReleaseHelperCopies();
