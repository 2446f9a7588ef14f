/*
 * Defines the lookup tables the listing indexes by 8-bit code.
 */
#include "listing/VocabularyTables.h"

NameTable g_rideTypeNames = {};
NameTable g_vehicleTypeNames = {};
NameTable g_operatingModeNames = {};
NameTable g_segmentNames = {};
const std::int32_t g_segmentElevationChange[256] = {};
