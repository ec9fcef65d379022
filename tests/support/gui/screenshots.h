#pragma once
// Screenshots of the windows a test checks, as PNG files in one folder of
// the build tree: <build>/screenshots (README names it). A file is named
// after the test and the window: "<Suite>.<Test>-<window>.png". They are
// taken with ImageMagick's import, which reads the window from the X
// server (it works under Xvfb), so the program need not cooperate.
#include <string>

std::string ScreenshotFolder();
// Saves `window` of the X server `display` (":N"); answers the file's path,
// empty when it failed (the test goes on: a screenshot checks nothing).
std::string SaveScreenshot(const std::string& display, unsigned long window,
                           const std::string& windowName);
