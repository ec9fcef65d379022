#pragma once
// The map documents' side of the launcher and the local service: a map
// handed over by a second start or opened by a launch goes through
// OpenMapDocument and gets hint 16 (the server's domain as its title); a
// browser's echo goes to the active document's views as hint 17.
#include "launch/launch_host.h"

LaunchHost MapDocumentLaunchHost();
