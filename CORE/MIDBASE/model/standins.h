#pragma once
// The smallest forms of the engine's work records that the map model needs
// while those modules are built. Each keeps the name and the interface its
// module gives; the module's own header takes this one's place.
#include "robot/robot_rules.h"
#include "robot/verify_work.h"

// ---- Work records --------------------------------------------------------

struct CompareWorkRecord {};
