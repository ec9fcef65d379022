/*
 * Answers every visibility query with false, whatever object or flag is passed.
 */
#include "model/standins.h"

bool CTypeFlagSet::IsVisible(const MapObject*, bool) const { return false; }
