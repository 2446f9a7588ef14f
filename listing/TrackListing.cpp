#include "listing/TrackListing.h"

#include "platform/Path.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <new>

namespace {

constexpr std::uint8_t kTypeFirstWideTurn = 133;

// More than the longest line takes: a name with both markers and a heading, two ten-digit
// segment numbers, a count and two elevations of eleven characters.
constexpr std::size_t kLineRoom = 256;
constexpr std::uint8_t kTypeLastWideTurn = 140;

bool IsWideTurn(std::uint8_t t) {
    return t >= kTypeFirstWideTurn && t <= kTypeLastWideTurn;
}

// Wide turns come in fours: two that leave an orthogonal heading for a diagonal one,
// then their two partners that turn back. 133/134 and 137/138 start orthogonal.
bool StartsOrtho(std::uint8_t t) {
    // Holds only for wide turns. Counted from 133, types 133 and 134 give 0 and 1, with bit 1
    // clear, so they start orthogonal; 135 and 136 give 2 and 3, with it set; 137 to 140 repeat
    // the pattern.
    return ((t - kTypeFirstWideTurn) & 2) == 0;
}
std::uint8_t WideTurnPartner(std::uint8_t t) {
    // Partners lie two apart: 133 pairs with 135 and 134 with 136, in both directions.
    return static_cast<std::uint8_t>(StartsOrtho(t) ? t + 2 : t - 2);
}

// "%04u": at least four digits, zero-filled.
void AppendNumber(std::string& s, std::uint32_t n) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    // 7 becomes "0007", while 12345 has no zeros added and is not cut.
    for (auto nDigits = res.ptr - buf; nDigits < 4; ++nDigits)
        s += '0';
    s.append(buf, res.ptr);
}

void AppendInt(std::string& s, std::int64_t n) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    s.append(buf, res.ptr);
}

// " (61)", " (12-15)", " (TOO HIGH!)" or " (TOO LOW!)".
void AppendElevations(std::string& s, ElevationMark mark, std::int32_t nStart, std::int32_t nEnd) {
    if (mark == ElevationMark::tooHigh) {
        s += " (TOO HIGH!)";
    } else if (mark == ElevationMark::tooLow) {
        s += " (TOO LOW!)";
    } else {
        s += " (";
        AppendInt(s, nStart);
        if (nStart != nEnd) {
            s += '-';
            AppendInt(s, nEnd);
        }
        s += ')';
    }
}

void AppendMarkers(std::string& s, const TRACK_SEGMENT& seg) {
    const std::uint8_t t = seg.bType;
    const std::uint8_t f = seg.bFlags;
    // The type must be tested before the flags: the terminal bit, 0x08, is also part of the speed
    // mask, so the same bit means different things.
    if (IsStationSegment(t)) {
        if (f & SEGMENT_FLAG_TERMINAL)
            s += " [terminal]";
    } else if (HasSpeedSetting(t)) {
        s += " [";
        // Each speed unit is 4.5 mph, rounded down: a setting of 5 gives 45 / 2 = 22. Multiplying
        // first keeps the half.
        AppendInt(s, ((f & SEGMENT_SPEED_MASK) * 9) / 2);
        s += " mph]";
    } else {
        if (f & SEGMENT_FLAG_CHAIN_LIFT)
            s += " [chain lift]";
        if (f & SEGMENT_FLAG_INVERTED)
            s += " [inverted]";
    }
}

} // namespace

void CTrackListScreen::AddLine(const TRACK_LINE& line) {
    AddString(line.strText);
}

void CTrackListBuilder::LookupTypeName(NameTable& table, std::uint8_t value, std::string& strName) {
    if (const char* pszName = table[value]) {
        strName = pszName;
    } else {
        char buf[16];
        std::snprintf(buf, sizeof buf, "Unknown (%02xh)", static_cast<unsigned>(value));
        strName = buf;
    }
}

HEADER_NAMES HeaderNames(const CKorvaneDoc& doc) {
    HEADER_NAMES names;
    if (!doc.HasHeader())
        return names;
    const std::uint8_t* pImage = doc.m_pTrackData;
    CTrackListBuilder::LookupTypeName(g_rideTypeNames, pImage[CKorvaneDoc::kRideTypeByte],
                                      names.strRideType);
    CTrackListBuilder::LookupTypeName(g_vehicleTypeNames, pImage[CKorvaneDoc::kVehicleTypeByte],
                                      names.strVehicleType);
    CTrackListBuilder::LookupTypeName(g_operatingModeNames, pImage[CKorvaneDoc::kOperatingModeByte],
                                      names.strOpMode);
    return names;
}

bool CTrackListBuilder::IsSameSegment(const TRACK_SEGMENT& first, const TRACK_SEGMENT& second) {
    // For equal types only a speed setting can split a run; other flags are not compared, so a
    // line's markers are those of its first segment.
    if (first.bType == second.bType) {
        if (HasSpeedSetting(first.bType))
            return ((first.bFlags ^ second.bFlags) & SEGMENT_SPEED_MASK) == 0;
        return true;
    }
    // Partners may alternate within one run, as in 133, 135, 133, since each segment is compared
    // with its neighbour and not with the run's first.
    return IsWideTurn(first.bType) && second.bType == WideTurnPartner(first.bType);
}

FillResult CTrackListBuilder::FillTrackList(int nStartElevation, CStdioFile* pFile) {
    if (pFile == nullptr)
        m_pScreen->ResetContent();

    if (!m_doc.HasHeader())
        return FillResult::filled;
    const std::uint8_t* pImage = m_doc.m_pTrackData;

    try {
        std::string strName;
        std::string strLine;

        if (pFile) {
            strLine = "Filename:\t";
            strLine += FileNameOfPath(m_doc.GetPathName());
            strLine += '\n';
            pFile->WriteString(strLine);
        }

        struct HeaderField {
            NameTable& table;
            std::uint8_t value;
            const char* pszExportLabel;
            void (CTrackListScreen::*setText)(std::string_view);
        };
        const HeaderField fields[] = {
            {g_rideTypeNames, pImage[CKorvaneDoc::kRideTypeByte], "Ride Type:\t",
             &CTrackListScreen::SetRideTypeText},
            {g_vehicleTypeNames, pImage[CKorvaneDoc::kVehicleTypeByte], "Vehicle Type:\t",
             &CTrackListScreen::SetVehicleTypeText},
            {g_operatingModeNames, pImage[CKorvaneDoc::kOperatingModeByte], "Operating Mode:\t",
             &CTrackListScreen::SetOpModeText},
        };
        for (const HeaderField& field : fields) {
            LookupTypeName(field.table, field.value, strName);
            if (pFile) {
                strLine = field.pszExportLabel;
                strLine += strName;
                strLine += '\n';
                pFile->WriteString(strLine);
            } else {
                (m_pScreen->*field.setText)(strName);
            }
        }

        const std::int32_t nSegments = m_doc.m_nSegments;
        if (pFile) {
            pFile->WriteString("\n");
        } else {
            strLine.clear();
            AppendInt(strLine, static_cast<std::uint32_t>(nSegments));
            m_pScreen->SetSegmentsLabel({MessageId::segmentsLabel, {strLine}});
        }

        if (pImage[CKorvaneDoc::kRideTypeByte] == kRideTypeHedgeMaze)
            return FillResult::filled;

        TRACK_SEGMENT* pSeg = m_doc.m_pSegments;
        TRACK_LINE& line = m_line;
        // Room for the longest line there is, so that the walk asks for no memory once it
        // has begun to hand lines on.
        line.strName.reserve(kLineRoom);
        line.strText.reserve(kLineRoom);
        WalkTrackRuns(m_doc, nStartElevation, [&](const TRACK_RUN& run) {
            static_cast<TRACK_RUN&>(line) = run;
            const std::int32_t nFirst = run.nFirst;
            const std::int32_t i = run.nLast;
            // The records keep every segment's elevations as the list shows them.
            std::int32_t e = run.nStartElevation;
            for (std::int32_t k = nFirst; k <= i; ++k) {
                pSeg[k].nStartElevation = e;
                e = AddElevation(e, run.nChange);
                pSeg[k].nEndElevation = e;
            }

            const std::uint8_t t = run.bType;
            const char* pszName = g_segmentNames[t];
            std::string& strLineName = line.strName;
            strLineName = pszName ? pszName : "";
            AppendMarkers(strLineName, pSeg[nFirst]);

            std::string& strText = line.strText;
            strText.clear();
            if (i == nFirst) {
                if (IsWideTurn(t))
                    strLineName += StartsOrtho(t) ? ", ortho to diagonal" : ", diagonal to ortho";
                AppendNumber(strText, static_cast<std::uint32_t>(i + 1));
                strText += "\t\t\t";
            } else {
                const std::uint8_t tLast = pSeg[i].bType;
                if (IsWideTurn(t))
                    strLineName += StartsOrtho(t) ? ", ortho to " : ", diagonal to ";
                if (IsWideTurn(tLast))
                    strLineName += StartsOrtho(tLast) ? "diagonal" : "ortho";
                AppendNumber(strText, static_cast<std::uint32_t>(nFirst + 1));
                strText += " - ";
                AppendNumber(strText, static_cast<std::uint32_t>(i + 1));
                strText += '\t';
                AppendInt(strText, i - nFirst + 1);
                strText += '\t';
            }
            line.nNameAt = strText.size();
            strText += strLineName;
            AppendElevations(strText, run.mark, run.nStartElevation, run.nEndElevation);

            if (pFile) {
                strText += '\n';
                pFile->WriteString(strText);
            } else {
                m_pScreen->AddLine(line);
            }
        });
    } catch (const CFileException& e) {
        m_nOsError = e.m_lOsError;
        ReportWriteFailure();
        return FillResult::writeFailed;
    } catch (const CMemoryException&) {
        return OnOutOfMemory(pFile);
    } catch (const std::bad_alloc&) {
        return OnOutOfMemory(pFile);
    } catch (const CException&) {
        m_nOsError = EIO;
        ReportWriteFailure();
        return FillResult::writeFailed;
    }
    return FillResult::filled;
}

// A list that ran out of memory on the way would show a part of the track as if it were
// all of it: it is emptied, which also gives back what it held, and the person is told.
FillResult CTrackListBuilder::OnOutOfMemory(CStdioFile* pFile) {
    m_nOsError = ENOMEM;
    if (pFile != nullptr) {
        ReportWriteFailure();
        return FillResult::writeFailed;
    }
    m_pScreen->ResetContent();
    if (m_pMessages)
        m_pMessages->Show(kListingCaption, CMessage(MessageId::listingOutOfMemory),
                          MessageIcon::information);
    return FillResult::outOfMemory;
}

void CTrackListBuilder::ReportWriteFailure() {
    if (m_pMessages)
        m_pMessages->Show(kListingCaption, CMessage(MessageId::errorWritingOutputFile),
                          MessageIcon::information);
}
