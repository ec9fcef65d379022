/*
 * Finds the map, document or object that commands act on by stepping from the main frame's active
 * child down to its document and view.
 */
#include "core/map_access.h"

#include <wx/docmdi.h>
#include <wx/docview.h>

#include "frame/main_frame.h"

wxDocument* ActiveMapDocument() {
  CMainFrame* frame = TheMainFrame();
  wxMDIChildFrame* child = frame ? frame->GetActiveChild() : nullptr;
  if (!child) return nullptr;
  if (auto* docChild = dynamic_cast<wxDocChildFrameAnyBase*>(child)) return docChild->GetDocument();
  return nullptr;
}

SITE* ActiveMapSite() {
  // A dynamic_cast of a null document gives null, so having no active map needs no check of its
  // own.
  auto* access = dynamic_cast<CMapDocumentAccess*>(ActiveMapDocument());
  return access ? access->CommandSite() : nullptr;
}

MapObject* GetSelectedMapObject() {
  wxDocument* document = ActiveMapDocument();
  if (!document) return nullptr;
  wxView* view = document->GetFirstView();
  auto* access = dynamic_cast<CMapViewAccess*>(view);
  return access ? access->CurrentObject() : nullptr;
}
