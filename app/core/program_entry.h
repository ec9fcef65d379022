#pragma once
// Runs the desktop program of edition `edition` (0, 1 or 2) with the
// process's arguments; answers the exit status.
int RunProgram(int edition, int argc, char** argv);
