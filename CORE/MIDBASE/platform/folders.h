#pragma once
// The folders that stand in for the Windows ones on this platform.
//
//  - WindowsFolder(): the folder that holds "tsqproxy.ini". $SYSTEMROOT when
//    set; otherwise "orvale" in the user's configuration folder
//    ($XDG_CONFIG_HOME, else ~/.config), created with mode 0700 when missing.
//    Empty when none of SYSTEMROOT, XDG_CONFIG_HOME and HOME is set.
//  - UserCacheFolder(): "orvale" in $XDG_CACHE_HOME (else ~/.cache), mode 0700.
//  - PrivateTempFolder(): this process's own folder for temp files, made with
//    mkdtemp under UserCacheFolder() on first use (thread-safe), ending in "/".
//    RemovePrivateTempFolder() deletes the files this process put there and
//    the folder itself (Engine does at its stop); the next
//    PrivateTempFolder() makes a new one.
#include <string>

std::string WindowsFolder();
std::string UserCacheFolder();
std::string PrivateTempFolder();
void RemovePrivateTempFolder();
