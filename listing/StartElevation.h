// The starting elevation as a person types it, in the Set Elevation dialog or after
// korvane-list -e: parsed and checked in one place, with the message for a wrong one.
#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ElevationInput {
    valid,        // an integer from 1 to 61
    notAnInteger, // empty, or more than blanks, a sign and digits
    outOfRange,   // an integer, but below 1 or above 61
};

// A decimal integer: spaces and tabs may stand before and after it, a sign before the
// digits, nothing else. A value beyond the range of an int is still an integer: it comes
// back as a value beyond that range (its size saturated), never wrapped round.
std::optional<std::int64_t> ParseDecimalInteger(std::string_view text);

// Checks text as a starting elevation. Only when it is valid does nValue take the value.
ElevationInput CheckStartElevation(std::string_view text, int& nValue);

// What to tell a person whose text is not a valid starting elevation.
CMessage ElevationInputMessage(ElevationInput input);

// The same for a command line, which names the value it refuses.
CMessage ElevationArgumentMessage(std::string_view text);
