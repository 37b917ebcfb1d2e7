#include "presentation/CamWallGuard.h"

float CamWallGuard::closestDistance1 = 0.5f;

GLEANER_REGISTER(CamWallGuard) { c.Static("closestDistance1", &CamWallGuard::closestDistance1); }
