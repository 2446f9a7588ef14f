// A design as one row of a table of designs: what the window's and the page's collections
// show of a file, and its row of the table's export as korvane-list --format=csv writes it.
// Each front end adds its own picture of the profile and turns the texts into its strings.
#pragma once

#include "document/KorvaneDoc.h"
#include "document/OpenDocument.h"
#include "listing/TrackListing.h"
#include "profile/ElevationProfile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct DESIGN_ROW {
    bool bRead = false;       // a design was read; otherwise error says why not
    CMessage error;           // the failure; MessageLine(error) is what scripts get in "error"
    std::string_view strCode; // its stable code (OutcomeCode); empty for a design that was read
    std::string strRideType;  // the listing's names
    std::string strVehicleType;
    std::string strOpMode;
    bool bChecksumMatches = true; // false for a design whose trailer is not its checksum
    std::int32_t nSegments = 0;
    std::int32_t nStartElevation = kLowestElevation; // the figures are counted from it
    bool bHasFigures = false;                        // a design with segment lines
    PROFILE_FIGURES figures;
    std::string strCsv; // the row of the table, CR LF included
};

// Draws a row's small picture from the design's profile, in the front end's own way.
using DesignPicture = std::function<void(const CElevationProfile&)>;

// The row of strFile after an open of it into doc came to outcome, its figures from
// nStartElevation. A file of length 0 holds no design to compare: its row is a failure, with
// the code "empty". The error names the file as doc's message box writes names. picture, if
// given, is called last, only for a design with segment lines. Memory that runs out while the
// row is made (in picture too) gives the row of a design too large to hold; std::bad_alloc
// leaves only when not even that row can be held.
DESIGN_ROW MakeDesignRow(const CKorvaneDoc& doc, const OPEN_OUTCOME& outcome,
                         std::int32_t nStartElevation, std::string_view strFile,
                         const DesignPicture& picture = {});

// Opens the design at strPath as the window's open does, showing nothing, and makes its row.
DESIGN_ROW ReadDesignRow(const std::string& strPath, std::int32_t nStartElevation,
                         const DesignPicture& picture = {});
// The same for the nSize bytes at pData, read as a file of that name.
DESIGN_ROW ReadDesignRow(const std::string& strName, const std::uint8_t* pData, std::size_t nSize,
                         std::int32_t nStartElevation, const DesignPicture& picture = {});
