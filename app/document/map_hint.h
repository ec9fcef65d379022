#pragma once
// The numbered update hints that map documents send their views (the view
// owns the numbers; fenwold_view.h lists what each one does):
//    2 empty the tree                 12 show a result list (owned by the view from then on)
//    3 show the map's top item        13 the view's current object becomes the object
//    4 refresh the tree               14 refresh every label
//    5 expand all levels              15 rebuild from the top, opening what was open
//    6-11 expand 1 to 6 levels        16 the server's domain as the title
//   17 select a browser's echoed URL  18 reveal an object
//   19 show a link's target           20 find and select an object
// Any other update (wx's own, or numbers outside 2-20) changes nothing.
#include <wx/object.h>

class CMapHint final : public wxObject {
 public:
  CMapHint(int number, void* object = nullptr) : number_(number), object_(object) {}

  int Number() const { return number_; }
  void* Object() const { return object_; }
  // Hint 12: a view took the list over (the sender must not free it).
  void Take() { taken_ = true; }
  bool Taken() const { return taken_; }

 private:
  int number_;
  void* object_;
  bool taken_ = false;
};

namespace hint {
enum : int {
  kEmpty = 2,
  kSetRoot = 3,
  kRefresh = 4,
  kExpandAll = 5,
  kExpand1 = 6,
  kExpand6 = 11,
  kResultList = 12,
  kSetCurrent = 13,
  kRefreshText = 14,
  kRebuild = 15,
  kDomainTitle = 16,
  kEchoedUrl = 17,
  kReveal = 18,
  kLinkTarget = 19,
  kFindAndSelect = 20,
};
}  // namespace hint
