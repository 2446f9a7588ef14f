#include "profile/DesignJson.h"

#include "platform/Path.h"
#include "platform/Utf8.h"
#include "profile/ElevationProfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace {

// The text is handed on in pieces of about this size, so that a long track never needs
// its whole object in memory at once.
constexpr std::size_t kBufferSize = 64 * 1024;

// The most a JSON string can take for a text of n bytes: six for a control character, two
// quotes around it.
constexpr std::size_t JsonStringBound(std::size_t n) {
    return 6 * n + 2;
}

// The bytes that go into a JSON string as they are: printable ASCII but '"' and '\\'.
constexpr auto kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c)
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

char* PutText(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

// A decimal number at p, which has room for 24 bytes. Most are small and not negative:
// segment numbers, counts, elevations inside the band.
char* PutInt(char* p, std::int64_t n) {
    if (n < 0 || n > 9'999)
        return std::to_chars(p, p + 24, n).ptr;
    const auto u = static_cast<unsigned>(n);
    const int nDigits = u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : 4;
    unsigned v = u;
    for (int k = nDigits - 1; k >= 0; --k) {
        p[k] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return p + nDigits;
}

// The characters of strText as they stand inside a JSON string, at p, which has room for
// JsonStringBound(strText.size()) bytes.
// One byte that needs more than a copy, or the character it begins: escaped, or copied
// whole, or U+FFFD. Kept out of the loop below, which it would otherwise slow down.
[[gnu::noinline]] char* PutSpecial(char* p, std::string_view strText, std::size_t& i) {
    const auto c = static_cast<unsigned char>(strText[i]);
    if (c >= 0x80) {
        std::uint32_t cp = 0;
        const std::size_t n = DecodeUtf8(strText, i, cp);
        i += n ? n : 1;
        return n ? PutText(p, strText.substr(i - n, n)) : PutText(p, kReplacementCharacter);
    }
    ++i;
    *p++ = '\\';
    switch (c) {
    case '"':
    case '\\':
        *p++ = static_cast<char>(c);
        break;
    case '\n':
        *p++ = 'n';
        break;
    case '\r':
        *p++ = 'r';
        break;
    default:
        static constexpr char kHex[] = "0123456789abcdef";
        p = PutText(p, "u00");
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 0xF];
        break;
    }
    return p;
}

char* PutJsonCharacters(char* p, std::string_view strText) {
    const char* pText = strText.data();
    const std::size_t nSize = strText.size();
    for (std::size_t i = 0; i < nSize;) {
        const char c = pText[i];
        if (kPlainBytes[static_cast<unsigned char>(c)]) {
            *p++ = c;
            ++i;
        } else if (c == '\t') { // the listing's own separator
            *p++ = '\\';
            *p++ = 't';
            ++i;
        } else {
            p = PutSpecial(p, strText, i);
        }
    }
    return p;
}

// strText as a JSON string at p, quotes included.
char* PutJsonString(char* p, std::string_view strText) {
    *p++ = '"';
    p = PutJsonCharacters(p, strText);
    *p++ = '"';
    return p;
}

std::string_view RangeText(ElevationMark mark) {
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

// Text held back for the writer: room is asked for before it is filled through a pointer.
class CJsonOut {
public:
    explicit CJsonOut(const JsonWriter& write)
        : m_write(write), m_buffer(kBufferSize), m_nUsed(0) {}

    // Room for n more bytes at the returned place; Commit says where the text written ends.
    char* Reserve(std::size_t n) {
        if (m_buffer.size() - m_nUsed < n) {
            Flush();
            if (m_buffer.size() < n)
                m_buffer.resize(n);
        }
        return m_buffer.data() + m_nUsed;
    }
    void Commit(const char* pEnd) { m_nUsed = static_cast<std::size_t>(pEnd - m_buffer.data()); }

    void Put(std::string_view text) { Commit(PutText(Reserve(text.size()), text)); }
    void PutInt(std::int64_t n) { Commit(::PutInt(Reserve(24), n)); }
    void PutString(std::string_view text) {
        Commit(PutJsonString(Reserve(JsonStringBound(text.size())), text));
    }

    void Flush() {
        if (m_nUsed > 0)
            m_write(std::string_view(m_buffer.data(), m_nUsed));
        m_nUsed = 0;
    }

private:
    const JsonWriter& m_write;
    std::vector<char> m_buffer;
    std::size_t m_nUsed;
};

// The listing's screen mode turned into JSON: the header names as the labels would show
// them, then every line as it is built.
class CJsonScreen : public CTrackListScreen {
public:
    CJsonScreen(CKorvaneDoc& doc, int nStartElevation, const JsonWriter& write)
        : m_doc(doc), m_nStartElevation(nStartElevation), m_out(write),
          m_figures(doc, nStartElevation) {}

    void SetRideTypeText(std::string_view text) override { m_strRideType = text; }
    void SetVehicleTypeText(std::string_view text) override { m_strVehicleType = text; }
    void SetOpModeText(std::string_view text) override { m_strOpMode = text; }
    void SetSegmentsLabel(const CMessage&) override {}
    void ResetContent() override {}
    void AddString(std::string_view) override {}

    void AddLine(const TRACK_LINE& line) override {
        if (!m_bLinesBegun)
            BeginLines();
        m_figures.AddRun(line);
        // The keys and the six numbers take less than 200 bytes.
        char* p = m_out.Reserve(200 + JsonStringBound(line.strName.size()) +
                                JsonStringBound(line.strText.size()));
        if (m_bLineWritten)
            *p++ = ',';
        m_bLineWritten = true;
        p = PutInt(PutText(p, "{\"first\":"), std::int64_t{line.nFirst} + 1);
        p = PutInt(PutText(p, ",\"last\":"), std::int64_t{line.nLast} + 1);
        p = PutInt(PutText(p, ",\"count\":"), std::int64_t{line.nLast} - line.nFirst + 1);
        p = PutInt(PutText(p, ",\"type\":"), line.bType);
        // The name stands in the text as well: its JSON form is made once.
        char* const pName = PutText(p, ",\"name\":\"");
        p = PutJsonCharacters(pName, line.strName);
        const std::string_view jsonName(pName, static_cast<std::size_t>(p - pName));
        *p++ = '"';
        p = PutInt(PutText(p, ",\"start\":"), line.nStartElevation);
        p = PutInt(PutText(p, ",\"end\":"), line.nEndElevation);
        p = PutText(PutText(p, ",\"range\":\""), RangeText(line.mark));
        const std::string_view text = line.strText;
        p = PutJsonCharacters(PutText(p, "\",\"text\":\""), text.substr(0, line.nNameAt));
        p = PutText(p, jsonName);
        p = PutJsonCharacters(p, text.substr(line.nNameAt + line.strName.size()));
        *p++ = '"';
        *p++ = '}';
        m_out.Commit(p);
    }

    void BeginObject(std::string_view strFile) {
        m_out.Put("{\"file\":");
        m_out.PutString(strFile);
        m_out.Put(",\"name\":");
        m_out.PutString(FileNameOfPath(m_doc.GetPathName()));
        m_out.Put(",\"checksum\":");
        if (m_doc.m_bHasStoredChecksum) {
            m_out.Put("{\"stored\":");
            m_out.PutInt(m_doc.m_dwStoredChecksum);
            m_out.Put(",\"computed\":");
            m_out.PutInt(m_doc.m_dwChecksum);
            m_out.Put(",\"matches\":");
            m_out.Put(m_doc.m_dwStoredChecksum == m_doc.m_dwChecksum ? "true}" : "false}");
        } else {
            m_out.Put("null");
        }
    }

    void EndObject() {
        if (!m_bLinesBegun)
            BeginLines();
        m_out.Put("],\"summary\":");
        if (m_figures.HasFigures()) {
            // The keys the summary has always had come first, in their old order.
            const std::array<FIGURE_VALUE, kFigureCount> values =
                FigureValues(m_figures.GetFigures());
            constexpr std::string_view kFirstKeys[] = {"lowest",
                                                       "highest",
                                                       "too_high_segments",
                                                       "too_low_segments",
                                                       "chain_lift_segments",
                                                       "station_segments"};
            const auto isFirst = [&](std::string_view key) {
                return std::find(std::begin(kFirstKeys), std::end(kFirstKeys), key) !=
                       std::end(kFirstKeys);
            };
            char chSeparator = '{';
            const auto put = [&](const FIGURE_VALUE& value) {
                char* p = m_out.Reserve(value.key.size() + 32);
                *p++ = chSeparator;
                *p++ = '"';
                p = PutText(p, value.key);
                p = PutText(p, "\":");
                if (value.bYesNo)
                    p = PutText(p, value.nValue ? "true" : "false");
                else
                    p = PutInt(p, value.nValue);
                m_out.Commit(p);
                chSeparator = ',';
            };
            for (std::string_view key : kFirstKeys)
                put(*std::find_if(values.begin(), values.end(),
                                  [&](const FIGURE_VALUE& v) { return v.key == key; }));
            for (const FIGURE_VALUE& value : values) {
                if (!isFirst(value.key))
                    put(value);
            }
            m_out.Put("}");
        } else {
            m_out.Put("null");
        }
        m_out.Put("}");
        m_out.Flush();
    }

private:
    // The header fields are known once the listing has named them, which it does before its
    // first line; a listing that names nothing gives null.
    void BeginLines() {
        const std::uint8_t* pImage = m_doc.m_pTrackData;
        const struct {
            std::string_view key;
            const std::optional<std::string>& strName;
            std::size_t nCodeAt; // the byte of the image that holds the code
        } fields[] = {
            {",\"ride_type\":", m_strRideType, CKorvaneDoc::kRideTypeByte},
            {",\"vehicle_type\":", m_strVehicleType, CKorvaneDoc::kVehicleTypeByte},
            {",\"operating_mode\":", m_strOpMode, CKorvaneDoc::kOperatingModeByte},
        };
        for (const auto& field : fields) {
            m_out.Put(field.key);
            if (field.strName) {
                m_out.Put("{\"code\":");
                m_out.PutInt(pImage[field.nCodeAt]);
                m_out.Put(",\"name\":");
                m_out.PutString(*field.strName);
                m_out.Put("}");
            } else {
                m_out.Put("null");
            }
        }
        m_out.Put(",\"start_elevation\":");
        m_out.PutInt(m_nStartElevation);
        m_out.Put(",\"segment_count\":");
        m_out.PutInt(m_doc.m_nSegments);
        m_out.Put(",\"lines\":[");
        m_bLinesBegun = true;
    }

    CKorvaneDoc& m_doc;
    int m_nStartElevation;
    CJsonOut m_out;
    CFigureCounter m_figures; // the summary, counted from the lines as they are written
    std::optional<std::string> m_strRideType;
    std::optional<std::string> m_strVehicleType;
    std::optional<std::string> m_strOpMode;
    bool m_bLinesBegun = false;
    bool m_bLineWritten = false;
};

} // namespace

void AppendJsonString(std::string& out, std::string_view strText) {
    const std::size_t nOld = out.size();
    out.resize(nOld + JsonStringBound(strText.size()));
    const char* pEnd = PutJsonString(out.data() + nOld, strText);
    out.resize(static_cast<std::size_t>(pEnd - out.data()));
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

std::string DesignErrorJson(std::string_view strFile, std::string_view strMessage,
                            std::string_view strCode) {
    std::string strJson = "{\"file\":";
    AppendJsonString(strJson, strFile);
    strJson += ",\"error\":";
    AppendJsonString(strJson, strMessage);
    strJson += ",\"code\":";
    AppendJsonString(strJson, strCode);
    strJson += '}';
    return strJson;
}
