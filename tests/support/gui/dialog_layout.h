#pragma once
// Waiting for the toolkit to lay a dialog out.
class wxWindow;

namespace gui {

// Waits until the toolkit has placed every control of `dialog` where the
// dialog put it (a dialog resized by a mode change is laid out at the
// toolkit's next frame); fails the test when it is not within the wait.
void WaitForLayout(wxWindow* dialog);

}  // namespace gui
