#pragma once
// What differs between the three programs built from this source: each
// program's entry point fixes its edition number (0 Ambrelle, 1 Tessary
// Pro, 2 Tessary), and everything that depends on it is read from here.
namespace edition {

struct EditionInfo {
  int number;
  const char* title;          // the main window's title and message boxes' caption
  const char* settingsName;   // the settings key: a folder of the configuration folder
  int frameResource;          // menus, accelerators, toolbar and icon of the main frame
  int documentResource;       // menu, icon and strings of the map document type
  const char* documentStrings;
  bool hasSplash;             // the splash screen at start-up (when option 0 is on)
  bool keepsHelperMenu;       // the helper-application submenu is refilled per object
};

// The row of edition `number`; edition 0's for a number out of range.
const EditionInfo& Info(int number);

}  // namespace edition
