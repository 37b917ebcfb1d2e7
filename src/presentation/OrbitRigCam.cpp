#include "presentation/OrbitRigCam.h"

float OrbitRigCam::RotXVal = 0.0f;

GLEANER_REGISTER(OrbitRigCam) { c.Static("RotXVal", &OrbitRigCam::RotXVal); }
