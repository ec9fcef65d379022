/*
 * Walks the live map windows and opens a popup for the empty area. Each walk lists the child
 * frames afresh, so no position is kept between calls and a window closed meanwhile simply drops
 * out.
 */
#include "frame/mdi_client.h"

#include <wx/menu.h>

#include <memory>
#include <vector>

#include "frame/main_frame.h"
#include "platform/mdi_tabs.h"
#include "res/menus.h"

namespace {

std::vector<wxMDIChildFrame*> ChildFrames(const wxWindow* client) {
  std::vector<wxMDIChildFrame*> frames;
  for (wxWindow* child : ChildrenInTabOrder(const_cast<wxWindow*>(client))) {
    if (auto* frame = dynamic_cast<wxMDIChildFrame*>(child)) {
      // A frame marked for deletion can remain a child window for a while, so it is left out of
      // counts and walks.
      if (!frame->IsBeingDeleted()) frames.push_back(frame);
    }
  }
  return frames;
}

}  // namespace

CMDIClientWnd::CMDIClientWnd() { Bind(wxEVT_RIGHT_UP, &CMDIClientWnd::OnRightUp, this); }

wxMDIChildFrame* CMDIClientWnd::GetFirstChildFrame() const {
  const auto frames = ChildFrames(this);
  return frames.empty() ? nullptr : frames.front();
}

wxMDIChildFrame* CMDIClientWnd::GetNextChildFrame(wxMDIChildFrame* frame) const {
  const auto frames = ChildFrames(this);
  // Writing i + 1 keeps an empty list from wrapping size() - 1. The last frame, or one not listed,
  // gives null.
  for (size_t i = 0; i + 1 < frames.size(); ++i) {
    if (frames[i] == frame) return frames[i + 1];
  }
  return nullptr;
}

int CMDIClientWnd::CountChildFrames() const { return static_cast<int>(ChildFrames(this).size()); }

void CMDIClientWnd::ShowFilePopup(const wxPoint& point) {
  CMainFrame* frame = TheMainFrame();
  wxMenuBar* bar = frame ? frame->CurrentMenuBar() : nullptr;
  if (!bar || bar->GetMenuCount() == 0) return;
  // A menu attached to a menu bar cannot also be popped up, hence the copy, which is freed on
  // return.
  std::unique_ptr<wxMenu> popup(res::CopyMenu(*bar->GetMenu(0)));
  frame->PopupMenu(popup.get(), frame->ScreenToClient(ClientToScreen(point)));
}

void CMDIClientWnd::OnRightUp(wxMouseEvent& event) {
  ShowFilePopup(event.GetPosition());
  event.Skip();
}
