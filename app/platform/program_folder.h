#pragma once
// The folder of the running program's file.
#include <string>

// The folder that holds the executable of this process, without a trailing
// "/"; empty when the system does not tell.
std::string ProgramFolder();
