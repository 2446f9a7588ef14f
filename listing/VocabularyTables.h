// The program's whole vocabulary for the 8-bit codes of a track design: names of ride
// types, vehicle types, operating modes and segment types, and each segment type's change
// of elevation. Every table has 256 entries, so any code indexes it; a null name means
// the code has no name, which is not the same as an empty one.
#pragma once

#include <cstdint>

using NameTable = const char* const[256];

extern NameTable g_rideTypeNames;
extern NameTable g_vehicleTypeNames;
extern NameTable g_operatingModeNames;
extern NameTable g_segmentNames;
extern const std::int32_t g_segmentElevationChange[256];
