#pragma once
// The folder that stands for the Windows folder, where profile files named
// without a folder live: $SYSTEMROOT when set; otherwise "orvale" in the
// user's configuration folder ($XDG_CONFIG_HOME, else ~/.config), made with
// mode 0700 when missing. Empty when no folder can be found (none of
// SYSTEMROOT, XDG_CONFIG_HOME and HOME set) or it cannot be made.
#include <string>

std::string WindowsFolder();
