#pragma once
// What the launcher and the local-protocol server ask of the map documents
// and their views: open a map document as File Open does (its errors shown
// as that path shows them) and send the new document's views hint 16; and
// send the active document's views hint 17 with a browser's echo text.
// The document code installs the real operations; until then nothing opens
// and echoes go nowhere. Tests may put recording ones in place.
#include <functional>
#include <string>

struct LaunchHost {
  // Opens `path`; `untitled`: a copy fetched for the launch, kept out of the
  // recent files and saved only where the user says. True when a document
  // resulted.
  std::function<bool(const std::string& path, bool untitled)> openMap;
  // Hint 17 with `text` to the views of the active document, when there is one.
  std::function<void(const std::string& text)> echoToActiveDocument;
};

LaunchHost& TheLaunchHost();
// Installs `host`; answers the previous one.
LaunchHost SetLaunchHost(LaunchHost host);
