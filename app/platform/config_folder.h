#pragma once
// The program's configuration folder: "orvale" in $XDG_CONFIG_HOME, else in
// ~/.config. The settings file of each edition sits in a subfolder named
// after the edition; files that all editions share (defaults files, script
// files) sit in the folder itself.
#include <string>

// The folder's path, without a trailing "/"; empty when neither
// XDG_CONFIG_HOME nor HOME is set. Nothing is created.
std::string ConfigurationFolder();

// The settings file of the edition named `editionName`:
// <configuration folder>/<editionName>/1.0.ini (empty without a folder).
std::string SettingsFilePath(const std::string& editionName);
