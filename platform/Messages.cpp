#include "platform/Messages.h"

#include <cstdio>

std::string ChecksumText(std::uint32_t dwChecksum) {
    char szText[16];
    std::snprintf(szText, sizeof szText, "0x%08x", static_cast<unsigned>(dwChecksum));
    return szText;
}

std::vector<CMessage> ProfileSummaryMessages(int nLowest, int nHighest, int nTooHigh, int nTooLow,
                                             int nRangeLowest, int nRangeHighest) {
    std::vector<CMessage> parts;
    parts.push_back({MessageId::summaryLowest, {std::to_string(nLowest)}});
    parts.push_back({MessageId::summaryHighest, {std::to_string(nHighest)}});
    if (nTooHigh > 0)
        parts.push_back(
            {nTooHigh == 1 ? MessageId::summaryTooHighOne : MessageId::summaryTooHighMany,
             {std::to_string(nTooHigh)}});
    if (nTooLow > 0)
        parts.push_back({nTooLow == 1 ? MessageId::summaryTooLowOne : MessageId::summaryTooLowMany,
                         {std::to_string(nTooLow)}});
    if (nTooHigh == 0 && nTooLow == 0)
        parts.push_back({MessageId::summaryAllWithin,
                         {std::to_string(nRangeLowest), std::to_string(nRangeHighest)}});
    return parts;
}

std::string JoinSummary(const std::vector<CMessage>& parts,
                        const std::function<std::string(const CMessage&)>& fnText) {
    std::string strText;
    for (const CMessage& part : parts) {
        if (!strText.empty())
            strText += kSummarySeparator;
        strText += fnText(part);
    }
    return strText;
}
