#pragma once
// The one way in which the engine reports an exhausted heap or a broken
// internal invariant: one line on the standard error stream, then the end of
// the process with status 255 (the -1 of the engine's conventions).

// Writes `message` and a line feed to the standard error stream, flushes it
// and ends the process. Destructors and exit handlers do not run: the state
// that led here is not to be trusted.
[[noreturn]] void FatalError(const char* message);

// The message of every failed allocation of the engine.
inline constexpr const char kOutOfMemoryMessage[] = "CAN'T GET DYNAMIC MEMORY";
