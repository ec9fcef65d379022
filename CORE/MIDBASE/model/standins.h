#pragma once
// The smallest forms of the engine's robots rules and work records that the
// map model needs while those modules are built. Each keeps the name and the
// interface its module gives; the module's own header takes this one's place.

// ---- Robots rules and work records ---------------------------------------

class CRobotRules {};
struct CompareWorkRecord;  // compare/compare_work.h
struct VerifyWorkRecord {};
