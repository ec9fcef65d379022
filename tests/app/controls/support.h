#pragma once
// Helpers of the controls' tests: what a window shows (its client area cut
// out of a screenshot of its top-level window, which stays in the
// screenshot folder), and waiting until a window is on the X server.
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <string>

class wxWindow;

// The client area of `window` as the X server shows it; an invalid image
// when no screenshot could be taken.
wxImage ClientPicture(wxWindow* window, const std::string& name);

// Waits until the top-level window of `window` is mapped on the X server
// (input sent before then is lost).
bool WaitUntilMapped(wxWindow* window);

// 0 (black) to 255 (white).
int Luminance(unsigned char red, unsigned char green, unsigned char blue);
int Luminance(const wxColour& colour);
// The darkest pixel of `area` of `picture`, and how many pixels differ
// from `background` there.
int DarkestIn(const wxImage& picture, const wxRect& area);
int PixelsUnlike(const wxImage& picture, const wxRect& area, const wxColour& background);
