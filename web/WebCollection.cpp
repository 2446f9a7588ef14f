#include "web/WebCollection.h"

#include "document/OpenDocument.h"
#include "listing/TrackListing.h"
#include "platform/Messages.h"
#include "profile/DesignCsv.h"

#include <algorithm>
#include <new>
#include <numeric>

namespace {

// The listing's header texts; its lines are not kept.
class CHeaderTexts : public CTrackListScreen {
public:
    explicit CHeaderTexts(WEB_COLLECTION_ROW& row) : m_row(row) {}
    void SetRideTypeText(std::string_view text) override { Set(WebRowText::rideType, text); }
    void SetVehicleTypeText(std::string_view text) override { Set(WebRowText::vehicleType, text); }
    void SetOpModeText(std::string_view text) override { Set(WebRowText::opMode, text); }
    void SetSegmentsLabelText(std::string_view) override {}
    void ResetContent() override {}
    void AddString(std::string_view) override {}
    void AddLine(const TRACK_LINE&) override {}

private:
    void Set(WebRowText which, std::string_view text) {
        m_row.texts[static_cast<int>(which)] = std::string(text);
    }
    WEB_COLLECTION_ROW& m_row;
};

// Each failure of a row's file becomes its error, as the table gives it; nothing is shown.
class CRowMessages : public CMessageBox {
public:
    void Show(std::string_view, std::string_view, MessageIcon) override {}
};

} // namespace

std::size_t CWebCollection::Add(std::string_view strName, const std::uint8_t* pData,
                                std::size_t nSize, int nStartElevation) {
    WEB_COLLECTION_ROW row;
    row.texts[static_cast<int>(WebRowText::name)] = std::string(strName);
    CRowMessages messages;
    CKorvaneDoc doc(messages);
    const std::string strFile(strName);
    try {
        const OPEN_OUTCOME outcome = OpenMemory(doc, strFile, pData, nSize);
        // A file of length 0 has no design to compare: the table gives it an error row.
        if (!outcome.IsOpened() || outcome.status == OpenStatus::empty) {
            row.texts[static_cast<int>(WebRowText::error)] = OutcomeText(outcome, strFile);
        } else {
            row.nSegments = doc.m_nSegments;
            row.bChecksumMatches =
                !doc.m_bHasStoredChecksum || doc.m_dwStoredChecksum == doc.m_dwChecksum;
            CHeaderTexts header(row);
            CTrackListBuilder(doc, &header, nullptr).FillTrackList(nStartElevation, nullptr);
            const CElevationProfile profile(doc, nStartElevation);
            if (profile.HasSegments()) {
                row.figures = profile.GetFigures();
                row.columns = profile.Reduce(kProfileColumns);
            }
        }
        AppendOutcomeCsvRow(row.strCsvRow, doc, outcome, nStartElevation, strFile);
    } catch (const std::bad_alloc&) {
        // A design too large for what memory is left still has its row, with the reason.
        row = WEB_COLLECTION_ROW{};
        row.texts[static_cast<int>(WebRowText::name)] = strFile;
        OPEN_OUTCOME outcome;
        outcome.status = OpenStatus::tooLarge;
        row.texts[static_cast<int>(WebRowText::error)] = OutcomeText(outcome, strFile);
        AppendOutcomeCsvRow(row.strCsvRow, doc, outcome, nStartElevation, strFile);
    }
    m_rows.push_back(std::move(row));
    return m_rows.size() - 1;
}

std::size_t CWebCollection::AddUnreadable(std::string_view strName, std::string_view strReason) {
    WEB_COLLECTION_ROW row;
    row.texts[static_cast<int>(WebRowText::name)] = std::string(strName);
    if (strReason.ends_with('.'))
        strReason.remove_suffix(1);
    const std::string strError = CannotReadText(strName, strReason);
    row.texts[static_cast<int>(WebRowText::error)] = strError;
    // Scripts get the message on one line, as for every other error.
    std::string strLine = strError;
    std::replace(strLine.begin(), strLine.end(), '\n', ' ');
    AppendDesignCsvErrorRow(row.strCsvRow, strName, strLine, OutcomeCode(OpenStatus::readError));
    m_rows.push_back(std::move(row));
    return m_rows.size() - 1;
}

std::string CWebCollection::Csv() const {
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto name = [this](std::size_t i) -> const std::string& {
        return m_rows[i].texts[static_cast<int>(WebRowText::name)];
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return name(a) < name(b); });
    std::string strCsv(kDesignCsvHeader);
    for (std::size_t i : order)
        strCsv += m_rows[i].strCsvRow;
    return strCsv;
}
