#pragma once
// Screenshots of the windows a test checks, as PNG files in one folder of
// the build tree: <build>/screenshots (README names it). A file is named
// after the test and the window: "<Suite>.<Test>-<window>.png". They are
// taken with ImageMagick's import, which reads the window from the X
// server (it works under Xvfb), so the program need not cooperate.
#include <string>

//
// A window is saved once it has painted: the call waits (10 s at most)
// until its picture is not of one single colour, and fails the test when it
// stays one colour (a window that never painted), unless the caller says
// that the window may legitimately be one colour.

std::string ScreenshotFolder();

enum class ScreenshotCheck { kPainted, kMayBeOneColour };

// Saves `window` of the X server `display` (":N"); answers the file's path,
// empty when it could not be taken (the test goes on).
std::string SaveScreenshot(const std::string& display, unsigned long window,
                           const std::string& windowName,
                           ScreenshotCheck check = ScreenshotCheck::kPainted);
