#pragma once
// The page the object property sheet shows while no object is selected
// (dialog 183, "Properties"): one centred line, nothing to load or apply.
#include "sheets/object_prop_page.h"

namespace nonepage {
constexpr int kTemplate = 183;
}  // namespace nonepage

class CObjectNone : public CObjectPropPage {
 public:
  CObjectNone(wxWindow* book, CObjectPropSheet* sheet);
};
