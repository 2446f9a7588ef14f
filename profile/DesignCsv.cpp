#include "profile/DesignCsv.h"

#include "listing/TrackListing.h"
#include "platform/EscapedName.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "profile/ElevationProfile.h"

#include <charconv>

namespace {

void AppendInt(std::string& out, std::int64_t n) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

void AppendBool(std::string& out, bool b) {
    out += b ? "true" : "false";
}

// The fields that hold numbers and names the program made itself need no quotes.
void AppendFigures(std::string& out, const PROFILE_FIGURES* pFigures) {
    if (pFigures == nullptr) {
        out.append(kFigureCount, ',');
        return;
    }
    for (const FIGURE_VALUE& value : FigureValues(*pFigures)) {
        out += ',';
        if (value.bYesNo)
            AppendBool(out, value.nValue != 0);
        else
            AppendInt(out, value.nValue);
    }
}

std::string MakeHeader() {
    std::string strHeader = "file,name,checksum_matches,ride_type,vehicle_type,operating_mode,"
                            "start_elevation,segments";
    for (const FIGURE_VALUE& value : FigureValues(PROFILE_FIGURES{})) {
        strHeader += ',';
        strHeader += value.key;
    }
    strHeader += ",error,code\r\n";
    return strHeader;
}

} // namespace

void AppendCsvField(std::string& out, std::string_view strText) {
    const bool bQuoted = strText.find_first_of(",\"\r\n") != std::string_view::npos;
    if (bQuoted)
        out += '"';
    for (std::size_t i = 0; i < strText.size();) {
        const char c = strText[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (c == '"')
                out += '"';
            out += c;
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t n = DecodeUtf8(strText, i, cp);
        if (n == 0) {
            out += kReplacementCharacter;
            ++i;
        } else {
            out.append(strText.substr(i, n));
            i += n;
        }
    }
    if (bQuoted)
        out += '"';
}

std::string_view DesignCsvHeader() {
    static const std::string strHeader = MakeHeader();
    return strHeader;
}

void AppendDesignCsvRow(std::string& out, const CKorvaneDoc& doc, int nStartElevation,
                        std::string_view strFile) {
    const PROFILE_FIGURES figures = DesignFigures(doc, nStartElevation);
    AppendDesignCsvRow(out, doc, nStartElevation, strFile, HeaderNames(doc),
                       HasSegmentLines(doc) ? &figures : nullptr);
}

void AppendDesignCsvRow(std::string& out, const CKorvaneDoc& doc, int nStartElevation,
                        std::string_view strFile, const HEADER_NAMES& names,
                        const PROFILE_FIGURES* pFigures) {
    const std::size_t nOld = out.size();
    try {
        AppendCsvField(out, strFile);
        out += ',';
        AppendCsvField(out, FileNameOfPath(doc.GetPathName()));
        out += ',';
        if (doc.m_bHasStoredChecksum)
            AppendBool(out, doc.m_dwStoredChecksum == doc.m_dwChecksum);
        for (const std::string* pName :
             {&names.strRideType, &names.strVehicleType, &names.strOpMode}) {
            out += ',';
            AppendCsvField(out, *pName);
        }
        out += ',';
        AppendInt(out, nStartElevation);
        out += ',';
        AppendInt(out, doc.m_nSegments);
        AppendFigures(out, pFigures);
        out += ",,\r\n";
    } catch (...) {
        out.resize(nOld);
        throw;
    }
}

void AppendOutcomeCsvRow(std::string& out, const CKorvaneDoc& doc, const OPEN_OUTCOME& outcome,
                         int nStartElevation, std::string_view strFile) {
    if (outcome.HasDesign()) {
        AppendDesignCsvRow(out, doc, nStartElevation, strFile);
        return;
    }
    AppendDesignCsvErrorRow(out, strFile, OutcomeLine(outcome, EscapeControls(strFile)),
                            OutcomeCode(outcome.status));
}

void AppendDesignCsvErrorRow(std::string& out, std::string_view strFile,
                             std::string_view strMessage, std::string_view strCode) {
    AppendCsvField(out, strFile);
    out += ',';
    AppendCsvField(out, FileNameOfPath(strFile));
    // checksum_matches to booster_segments: six fields and the figures.
    out.append(6 + kFigureCount, ',');
    out += ',';
    AppendCsvField(out, strMessage);
    out += ',';
    AppendCsvField(out, strCode);
    out += "\r\n";
}
