// Turns a loaded track design into its header texts and numbered segment lines, for the
// screen or for an export file.
#pragma once

#include "document/KorvaneDoc.h"
#include "listing/VocabularyTables.h"
#include "platform/StdioFile.h"

#include <string>
#include <string_view>

// Where screen mode puts the listing: the four label texts and the list of lines.
class CTrackListScreen {
public:
    virtual ~CTrackListScreen() = default;
    virtual void SetRideTypeText(std::string_view text) = 0;
    virtual void SetVehicleTypeText(std::string_view text) = 0;
    virtual void SetOpModeText(std::string_view text) = 0;
    virtual void SetSegmentsLabelText(std::string_view text) = 0;
    virtual void ResetContent() = 0;
    virtual void AddString(std::string_view line) = 0;
};

// The elevations a listing shows; outside them a line is marked too high or too low.
constexpr int kLowestElevation = 1;
constexpr int kHighestElevation = 61;

// Segment flag bits; which of them count depends on the segment type.
constexpr std::uint8_t SEGMENT_SPEED_MASK = 0x0F;      // brakes and booster
constexpr std::uint8_t SEGMENT_FLAG_TERMINAL = 0x08;   // station pieces
constexpr std::uint8_t SEGMENT_FLAG_CHAIN_LIFT = 0x80; // every other type
constexpr std::uint8_t SEGMENT_FLAG_INVERTED = 0x40;   // every other type

// How a listing ended.
enum class FillResult {
    filled,      // every line is out (or there was nothing to list)
    writeFailed, // the walk ended early; what was produced before the failure stays
    outOfMemory, // screen mode ran out of memory: the list is left empty
};

class CTrackListBuilder {
public:
    // pScreen may be null for a builder that only exports. Failures are reported through
    // the document's message box.
    CTrackListBuilder(CKorvaneDoc& doc, CTrackListScreen* pScreen)
        : CTrackListBuilder(doc, pScreen, &doc.GetMessageBox()) {}
    // The same, reporting through pMessages instead; null reports nothing.
    CTrackListBuilder(CKorvaneDoc& doc, CTrackListScreen* pScreen, CMessageBox* pMessages)
        : m_doc(doc), m_pScreen(pScreen), m_pMessages(pMessages) {}

    // Screen mode when pFile is null, export mode otherwise. Recomputes every elevation from
    // nStartElevation. A failure while writing is reported here ("Error writing output
    // file"), and so is a list that memory could not hold; the result says which.
    FillResult FillTrackList(int nStartElevation, CStdioFile* pFile);

    static void LookupTypeName(NameTable& table, std::uint8_t value, std::string& strName);
    // Whether second, which follows first in the array, may continue a run ending in first.
    static bool IsSameSegment(const TRACK_SEGMENT& first, const TRACK_SEGMENT& second);

    int m_nOsError = 0; // the system's reason for the last write failure

private:
    void ReportWriteFailure();
    FillResult OnOutOfMemory(CStdioFile* pFile);

    CKorvaneDoc& m_doc;
    CTrackListScreen* m_pScreen;
    CMessageBox* m_pMessages;
};
