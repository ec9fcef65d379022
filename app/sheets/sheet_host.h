#pragma once
// What the object property sheet asks of the map windows: which map window
// is active and which object it has selected, activating a window again,
// and update hints to the views of a window's document or of the document
// that holds a map. The map documents provide it (core/map_access.h's
// functions answer the first two); tests use a stand-in.
class wxWindow;
struct MapObject;
struct SITE;

class CSheetHost {
 public:
  virtual ~CSheetHost() = default;
  // The active map window (MDI child frame), or null.
  virtual wxWindow* ActiveMapFrame() = 0;
  // The current object of the first view of the active map window's
  // document, or null.
  virtual MapObject* SelectedObject() = 0;
  // Brings the map window `frame` to the front (selects its tab).
  virtual void ActivateFrame(wxWindow* frame) = 0;
  // Sends update hint `hint` with `object` to the views of the document of
  // map window `frame`.
  virtual void SendHintToFrame(wxWindow* frame, int hint, MapObject* object) = 0;
  // Sends update hint `hint` to the views of the document that holds `map`
  // (not to its results windows); nothing when no open document does.
  virtual void SendHintToMap(const SITE* map, int hint, MapObject* object) = 0;
};
