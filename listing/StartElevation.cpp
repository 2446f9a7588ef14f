#include "listing/StartElevation.h"

#include "listing/TrackListing.h"
#include "platform/Messages.h"

#include <algorithm>

namespace {

// Larger than any int, small enough that one more digit cannot overflow.
constexpr std::int64_t kSaturated = std::int64_t{1} << 40;

} // namespace

std::optional<std::int64_t> ParseDecimalInteger(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    bool bNegative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        bNegative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign with nothing after it is empty by now, so "-" is refused; so are "+-5" and "- 5",
    // because one sign is taken and the rest must be digits.
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    std::int64_t nMagnitude = 0;
    // Once capped, the value stays capped however many digits follow: 2^40 * 10 + 9 is far inside
    // 64 bits.
    for (char c : text)
        nMagnitude = std::min(nMagnitude * 10 + (c - '0'), kSaturated);
    return bNegative ? -nMagnitude : nMagnitude;
}

ElevationInput CheckStartElevation(std::string_view text, int& nValue) {
    const std::optional<std::int64_t> nParsed = ParseDecimalInteger(text);
    if (!nParsed)
        return ElevationInput::notAnInteger;
    // The range is tested in 64 bits, before the cast, so 4294967297 is out of range and not 1.
    if (*nParsed < kLowestElevation || *nParsed > kHighestElevation)
        return ElevationInput::outOfRange;
    nValue = static_cast<int>(*nParsed);
    return ElevationInput::valid;
}

CMessage ElevationInputMessage(ElevationInput input) {
    switch (input) {
    case ElevationInput::valid:
        break;
    case ElevationInput::notAnInteger:
        return CMessage(MessageId::pleaseEnterAnInteger);
    case ElevationInput::outOfRange:
        return {MessageId::integerRange,
                {std::to_string(kLowestElevation), std::to_string(kHighestElevation)}};
    }
    return {};
}

CMessage ElevationArgumentMessage(std::string_view text) {
    return {MessageId::notAnIntegerFrom,
            {text, std::to_string(kLowestElevation), std::to_string(kHighestElevation)}};
}
