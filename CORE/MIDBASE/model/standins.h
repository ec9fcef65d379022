#pragma once
// The smallest forms of the engine's filters, label set, robots rules and
// work records that the map model needs while those modules are built. Each
// keeps the name and the interface its module gives; the module's own header
// takes this one's place.

struct MapObject;

// ---- Filters and labels ------------------------------------------------

// Per display type, whether objects and links to them are shown. Without
// entries nothing is shown.
class CTypeFlagSet {
 public:
  bool IsVisible(const MapObject* object, bool asRoute) const;
};

class CDisplayFilter : public CTypeFlagSet {
 public:
  int InitDefaults() { return 0; }
};

class CPublishFilter : public CTypeFlagSet {
 public:
  int InitDefaults() { return 0; }
};

class CSearchFilter : public CTypeFlagSet {
 public:
  int InitDefaults() { return 0; }
};

class CLabelSet {
 public:
  int InitDefaults() { return 0; }
};

// ---- Robots rules, work records, field types -----------------------------

class CRobotRules {};
struct CompareWorkRecord;  // compare/compare_work.h
struct VerifyWorkRecord {};
struct FieldTypeTable;
