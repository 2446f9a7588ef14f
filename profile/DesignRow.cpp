#include "profile/DesignRow.h"

#include "listing/TrackListing.h"
#include "profile/DesignCsv.h"

#include <new>
#include <optional>
#include <utility>

namespace {

// A row says what went wrong itself: the open's messages go nowhere.
class CQuietMessages : public CMessageBox {
public:
    void Show(std::string_view, const CMessage&, MessageIcon) override {}
};

DESIGN_ROW ErrorRow(const CKorvaneDoc& doc, const OPEN_OUTCOME& outcome,
                    std::int32_t nStartElevation, std::string_view strFile) {
    DESIGN_ROW row;
    row.nStartElevation = nStartElevation;
    row.error = OutcomeMessage(outcome, doc.GetMessageBox().FileNameInText(strFile));
    row.strCode = OutcomeCode(outcome.status);
    AppendOutcomeCsvRow(row.strCsv, doc, outcome, nStartElevation, strFile);
    return row;
}

DESIGN_ROW DesignRow(const CKorvaneDoc& doc, const OPEN_OUTCOME& outcome,
                     std::int32_t nStartElevation, std::string_view strFile,
                     const DesignPicture& picture) {
    DESIGN_ROW row;
    row.bRead = true;
    row.nStartElevation = nStartElevation;
    row.bChecksumMatches = outcome.status != OpenStatus::checksumMismatch;
    row.nSegments = doc.m_nSegments;
    HEADER_NAMES names = HeaderNames(doc);
    // The profile only where a picture is drawn from it; the figures alone need no room.
    std::optional<CElevationProfile> profile;
    row.bHasFigures = HasSegmentLines(doc);
    if (row.bHasFigures && picture) {
        profile.emplace(doc, nStartElevation);
        row.figures = profile->GetFigures();
    } else if (row.bHasFigures) {
        row.figures = DesignFigures(doc, nStartElevation);
    }
    AppendDesignCsvRow(row.strCsv, doc, nStartElevation, strFile, names,
                       row.bHasFigures ? &row.figures : nullptr);
    row.strCsv.shrink_to_fit();
    row.strRideType = std::move(names.strRideType);
    row.strVehicleType = std::move(names.strVehicleType);
    row.strOpMode = std::move(names.strOpMode);
    if (profile)
        picture(*profile);
    return row;
}

// Opens the design with open(doc), showing nothing, and makes its row.
template <typename Open>
DESIGN_ROW ReadQuietly(std::string_view strFile, std::int32_t nStartElevation,
                       const DesignPicture& picture, const Open& open) {
    CQuietMessages messages;
    CKorvaneDoc doc(messages);
    OPEN_OUTCOME outcome;
    try {
        outcome = open(doc);
    } catch (const std::bad_alloc&) {
        outcome = {.status = OpenStatus::tooLarge};
    }
    return MakeDesignRow(doc, outcome, nStartElevation, strFile, picture);
}

} // namespace

DESIGN_ROW MakeDesignRow(const CKorvaneDoc& doc, const OPEN_OUTCOME& outcome,
                         std::int32_t nStartElevation, std::string_view strFile,
                         const DesignPicture& picture) {
    if (!outcome.HasDesign())
        return ErrorRow(doc, outcome, nStartElevation, strFile);
    try {
        return DesignRow(doc, outcome, nStartElevation, strFile, picture);
    } catch (const std::bad_alloc&) {
        // What memory cannot hold as a row is a design too large to hold.
        return ErrorRow(doc, {.status = OpenStatus::tooLarge}, nStartElevation, strFile);
    }
}

DESIGN_ROW ReadDesignRow(const std::string& strPath, std::int32_t nStartElevation,
                         const DesignPicture& picture) {
    return ReadQuietly(strPath, nStartElevation, picture,
                       [&](CKorvaneDoc& doc) { return OpenDocumentFile(doc, strPath); });
}

DESIGN_ROW ReadDesignRow(const std::string& strName, const std::uint8_t* pData, std::size_t nSize,
                         std::int32_t nStartElevation, const DesignPicture& picture) {
    return ReadQuietly(strName, nStartElevation, picture,
                       [&](CKorvaneDoc& doc) { return OpenMemory(doc, strName, pData, nSize); });
}
