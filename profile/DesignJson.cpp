#include "profile/DesignJson.h"

#include "platform/Path.h"
#include "platform/Utf8.h"
#include "profile/ElevationProfile.h"

#include <cerrno>
#include <charconv>
#include <new>
#include <optional>

namespace {

// The text is handed on in pieces of about this size, so that a long track never needs
// its whole object in memory at once.
constexpr std::size_t kFlushSize = 64 * 1024;

void AppendInt(std::string& out, std::int64_t n) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

const char* RangeText(ElevationMark mark) {
    switch (mark) {
    case ElevationMark::tooHigh:
        return "too high";
    case ElevationMark::tooLow:
        return "too low";
    case ElevationMark::none:
        break;
    }
    return "ok";
}

// The listing's screen mode turned into JSON: the header names as the labels would show
// them, then every line as it is built.
class CJsonScreen : public CTrackListScreen {
public:
    CJsonScreen(CKorvaneDoc& doc, int nStartElevation, const JsonWriter& write)
        : m_doc(doc), m_nStartElevation(nStartElevation), m_write(write) {}

    void SetRideTypeText(std::string_view text) override { m_strRideType = text; }
    void SetVehicleTypeText(std::string_view text) override { m_strVehicleType = text; }
    void SetOpModeText(std::string_view text) override { m_strOpMode = text; }
    void SetSegmentsLabelText(std::string_view) override {}
    void ResetContent() override {}
    void AddString(std::string_view) override {}

    void AddLine(const TRACK_LINE& line) override {
        if (!m_bLinesBegun)
            BeginLines();
        else
            m_out += ',';
        m_out += "{\"first\":";
        AppendInt(m_out, std::int64_t{line.nFirst} + 1);
        m_out += ",\"last\":";
        AppendInt(m_out, std::int64_t{line.nLast} + 1);
        m_out += ",\"count\":";
        AppendInt(m_out, std::int64_t{line.nLast} - line.nFirst + 1);
        m_out += ",\"type\":";
        AppendInt(m_out, line.bType);
        m_out += ",\"name\":";
        AppendJsonString(m_out, line.strName);
        m_out += ",\"start\":";
        AppendInt(m_out, line.nStartElevation);
        m_out += ",\"end\":";
        AppendInt(m_out, line.nEndElevation);
        m_out += ",\"range\":\"";
        m_out += RangeText(line.mark);
        m_out += "\",\"text\":";
        AppendJsonString(m_out, line.strText);
        m_out += '}';
        if (m_out.size() >= kFlushSize)
            Flush();
    }

    void BeginObject(std::string_view strFile) {
        m_out += "{\"file\":";
        AppendJsonString(m_out, strFile);
        m_out += ",\"name\":";
        AppendJsonString(m_out, FileNameOfPath(m_doc.GetPathName()));
        m_out += ",\"checksum\":";
        if (m_doc.m_bHasStoredChecksum) {
            m_out += "{\"stored\":";
            AppendInt(m_out, m_doc.m_dwStoredChecksum);
            m_out += ",\"computed\":";
            AppendInt(m_out, m_doc.m_dwChecksum);
            m_out += ",\"matches\":";
            m_out += m_doc.m_dwStoredChecksum == m_doc.m_dwChecksum ? "true" : "false";
            m_out += '}';
        } else {
            m_out += "null";
        }
    }

    void EndObject() {
        if (!m_bLinesBegun)
            BeginLines();
        m_out += "],\"summary\":";
        const CElevationProfile profile(m_doc, m_nStartElevation);
        if (profile.HasSegments()) {
            const PROFILE_SUMMARY& summary = profile.GetSummary();
            const std::pair<const char*, std::int32_t> figures[] = {
                {"{\"lowest\":", summary.nLowest},
                {",\"highest\":", summary.nHighest},
                {",\"too_high_segments\":", summary.nTooHighSegments},
                {",\"too_low_segments\":", summary.nTooLowSegments},
                {",\"chain_lift_segments\":", summary.nChainLiftSegments},
                {",\"station_segments\":", summary.nStationSegments},
            };
            for (const auto& [pszKey, nValue] : figures) {
                m_out += pszKey;
                AppendInt(m_out, nValue);
            }
            m_out += '}';
        } else {
            m_out += "null";
        }
        m_out += '}';
        Flush();
    }

    void Flush() {
        m_write(m_out);
        m_out.clear();
    }

private:
    // The header fields are known once the listing has named them, which it does before its
    // first line; a listing that names nothing gives null.
    void BeginLines() {
        const std::uint8_t* pImage = m_doc.m_pTrackData;
        const std::pair<const char*, const std::optional<std::string>&> fields[] = {
            {",\"ride_type\":", m_strRideType},
            {",\"vehicle_type\":", m_strVehicleType},
            {",\"operating_mode\":", m_strOpMode},
        };
        const std::size_t codeAt[] = {0, 1, 6};
        for (std::size_t k = 0; k < std::size(fields); ++k) {
            m_out += fields[k].first;
            if (fields[k].second) {
                m_out += "{\"code\":";
                AppendInt(m_out, pImage[codeAt[k]]);
                m_out += ",\"name\":";
                AppendJsonString(m_out, *fields[k].second);
                m_out += '}';
            } else {
                m_out += "null";
            }
        }
        m_out += ",\"start_elevation\":";
        AppendInt(m_out, m_nStartElevation);
        m_out += ",\"segment_count\":";
        AppendInt(m_out, m_doc.m_nSegments);
        m_out += ",\"lines\":[";
        m_bLinesBegun = true;
    }

    CKorvaneDoc& m_doc;
    int m_nStartElevation;
    const JsonWriter& m_write;
    std::optional<std::string> m_strRideType;
    std::optional<std::string> m_strVehicleType;
    std::optional<std::string> m_strOpMode;
    bool m_bLinesBegun = false;
    std::string m_out;
};

} // namespace

void AppendJsonString(std::string& out, std::string_view strText) {
    out += '"';
    std::size_t nPlain = 0; // the start of the bytes not yet copied that need no escape
    for (std::size_t i = 0; i < strText.size();) {
        const auto c = static_cast<unsigned char>(strText[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t n = c < 0x80 ? 1 : DecodeUtf8(strText, i, cp);
        if (n > 1) {
            i += n;
            continue;
        }
        out.append(strText.substr(nPlain, i - nPlain));
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x80) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += kReplacementCharacter;
            }
            break;
        }
        ++i;
        nPlain = i;
    }
    out.append(strText.substr(nPlain));
    out += '"';
}

FillResult WriteDesignJson(CKorvaneDoc& doc, int nStartElevation, std::string_view strFile,
                           const JsonWriter& write, int* pnOsError) {
    int nOsError = 0;
    FillResult result = FillResult::filled;
    try {
        CJsonScreen screen(doc, nStartElevation, write);
        screen.BeginObject(strFile);
        CTrackListBuilder builder(doc, &screen, nullptr);
        result = builder.FillTrackList(nStartElevation, nullptr);
        nOsError = builder.m_nOsError;
        if (result == FillResult::filled)
            screen.EndObject();
    } catch (const CFileException& e) {
        result = FillResult::writeFailed;
        nOsError = e.m_lOsError;
    } catch (const std::bad_alloc&) {
        result = FillResult::outOfMemory;
        nOsError = ENOMEM;
    }
    if (pnOsError)
        *pnOsError = nOsError;
    return result;
}

std::string DesignJson(CKorvaneDoc& doc, int nStartElevation, std::string_view strFile) {
    std::string strJson;
    const JsonWriter append = [&](std::string_view piece) { strJson += piece; };
    if (WriteDesignJson(doc, nStartElevation, strFile, append) != FillResult::filled)
        throw std::bad_alloc();
    return strJson;
}

std::string DesignErrorJson(std::string_view strFile, std::string_view strMessage) {
    std::string strJson = "{\"file\":";
    AppendJsonString(strJson, strFile);
    strJson += ",\"error\":";
    AppendJsonString(strJson, strMessage);
    strJson += '}';
    return strJson;
}
