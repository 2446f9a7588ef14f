// The page's collection: a row for each design of several chosen at once (or of a folder),
// with what a player compares them by, and the table of them all as korvane-list --format=csv
// writes it. A row keeps its texts, figures and a small profile, never the design's image.
#pragma once

#include "profile/DesignRow.h"
#include "profile/ElevationProfile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The texts of a row, in the order the page asks for them.
enum class WebRowText { name = 0, rideType = 1, vehicleType = 2, opMode = 3, error = 4, count = 5 };

// A design's row as the core makes it, with the name it was chosen by and its small profile.
struct WEB_COLLECTION_ROW : DESIGN_ROW {
    std::string strName;
    std::vector<PROFILE_COLUMN> columns; // the small profile
    std::string strErrorText;            // the error in English

    const std::string& Text(WebRowText which) const;
};

class CWebCollection {
public:
    // How many columns a row's small profile has.
    static constexpr std::int32_t kProfileColumns = 48;

    void Clear() { m_rows.clear(); }
    // Reads the design from its bytes under the name it was chosen by and adds its row, its
    // figures from nStartElevation. Returns the row's index.
    std::size_t Add(std::string_view strName, const std::uint8_t* pData, std::size_t nSize,
                    int nStartElevation);
    // The row of a file the browser could not read, for strReason (the browser's words).
    std::size_t AddUnreadable(std::string_view strName, std::string_view strReason);
    // The row of a file gone since it was chosen: what korvane-list says of a file that is
    // not there.
    std::size_t AddMissing(std::string_view strName);
    const std::vector<WEB_COLLECTION_ROW>& Rows() const { return m_rows; }
    // The table of the rows at the indices of order, header first, in that order: what
    // korvane-list --format=csv writes for the same names given in that order. An index
    // that names no row is passed over.
    std::string Csv(std::span<const std::int32_t> order) const;

private:
    std::vector<WEB_COLLECTION_ROW> m_rows;
};
