#pragma once
// What the dialogs that a map window opens (Labels, Display Options) ask of
// the view that opened them: update hints to the views of its document and
// of the document linked to it, and a refresh of its own tree. The map
// view implements it; tests use a stand-in that records the calls.
struct MapObject;

// The update hints these dialogs and the property sheet send.
namespace maphint {
constexpr int kRefreshTree = 4;     // the tree is refreshed from the model
constexpr int kLabelsChanged = 14;  // labels or display options changed
constexpr int kSelectObject = 20;   // the object is selected again
}  // namespace maphint

class CMapDialogHost {
 public:
  virtual ~CMapDialogHost() = default;
  // Sends update hint `hint` with `object` to the views of the view's
  // document.
  virtual void UpdateViews(int hint, MapObject* object) = 0;
  // The same to the views of the linked document (the view's source
  // document, or its results document); nothing when there is none.
  virtual void UpdateLinkedViews(int hint, MapObject* object) = 0;
  // Refreshes the view's whole tree from the model, keeping the items
  // that are still there and the selection.
  virtual void RefreshTree() = 0;
};
