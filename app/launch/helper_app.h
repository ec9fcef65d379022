#pragma once
// Helper applications: the program in which the user opens a map object.
// Every helper index gives the default browser with the object's full URL,
// except for map documents of the program's own type, which the program
// opens itself. The default browser is option 25 "DefaultBrowser", else
// the desktop's program for "http", ".htm" or ".html"; read anew each time.
//
// Substitution variables ("$" and a name among the browser's arguments)
// stand for the object's values, by argument code: $FullURL (1),
// $LocalPath (2), $SourcePath (3), $LocalPathURL/FullURL (4).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/menu_map.h"
#include "services/engine_services.h"

struct MapObject;
class wxMenu;

class CHelperApp {
 public:
  // The default-browser record; the object and the index change nothing.
  CHelperApp(MapObject* object, uint8_t helperIndex);
  CHelperApp(const std::string& typeName, bool flag);

  // Fills menuText, application and parameters from the browser command.
  void SetDefaultBrowser();
  bool IsValid() const { return !menuText.empty() && !application.empty(); }
  // The launch record; none when the template does not fit it.
  std::unique_ptr<HelperLaunchRecord> BuildCommand() const;

  std::string menuText;     // "&Open in <display name>"
  std::string application;  // the program, without quotes
  std::string parameters;   // its arguments, with the variables
  std::string ddeScript;    // empty: the built-in "Browser" profile
};

// The browser command: option 25, else the desktop's default program (cut
// at its first "%"); empty when there is none.
std::string DefaultBrowserCommand();

// The variable names, in code order (built once, from the captions).
const std::vector<std::string>& VariableNames();

// The launch record of `object` for helper `helperIndex`, or none.
std::unique_ptr<HelperLaunchRecord> FindHelperForObject(MapObject* object, uint8_t helperIndex);

// Edition 0's helper submenu, at each opening: when the popup's first
// items are helper commands (32865-32874), they are replaced by one item,
// 32865, named after the browser (nothing when the record is not valid).
// Answers whether the popup was a helper menu.
bool UpdateHelperMenu(wxMenu* popup, MapObject* current);

// Edition 0's upkeep of the helper submenu: offered every popup that opens
// (it has no popup text), it refills the helper menus with the browser's
// name for the selected object.
class CHelperAppMenuUpdater final : public CMenuPopupUpdater {
 public:
  CHelperAppMenuUpdater() = default;
  void Update(wxMenu* popup) override;
};
