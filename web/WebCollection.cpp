#include "web/WebCollection.h"

#include "document/OpenDocument.h"
#include "platform/Messages.h"
#include "profile/DesignCsv.h"

#include <algorithm>
#include <cerrno>

const std::string& WEB_COLLECTION_ROW::Text(WebRowText which) const {
    switch (which) {
    case WebRowText::name:
        return strName;
    case WebRowText::rideType:
        return strRideType;
    case WebRowText::vehicleType:
        return strVehicleType;
    case WebRowText::opMode:
        return strOpMode;
    case WebRowText::error:
    case WebRowText::count:
        break;
    }
    return strErrorText;
}

std::size_t CWebCollection::Add(std::string_view strName, const std::uint8_t* pData,
                                std::size_t nSize, int nStartElevation) {
    WEB_COLLECTION_ROW row;
    row.strName = std::string(strName);
    std::vector<PROFILE_COLUMN> columns;
    static_cast<DESIGN_ROW&>(row) = ReadDesignRow(
        row.strName, pData, nSize, nStartElevation,
        [&](const CElevationProfile& profile) { columns = profile.Reduce(kProfileColumns); });
    if (row.bRead)
        row.columns = std::move(columns);
    row.strErrorText = MessageText(row.error);
    m_rows.push_back(std::move(row));
    return m_rows.size() - 1;
}

std::size_t CWebCollection::AddUnreadable(std::string_view strName, std::string_view strReason) {
    WEB_COLLECTION_ROW row;
    row.strName = std::string(strName);
    if (strReason.ends_with('.'))
        strReason.remove_suffix(1);
    // The page shows the browser's reason on a line of its own; scripts get the message on one
    // line, as for every other error.
    row.error = CannotReadMessage(strName, strReason);
    row.strErrorText = MessageText(row.error);
    row.strCode = OutcomeCode(OpenStatus::readError);
    AppendDesignCsvErrorRow(row.strCsv, strName, MessageLine(row.error), row.strCode);
    m_rows.push_back(std::move(row));
    return m_rows.size() - 1;
}

std::size_t CWebCollection::AddMissing(std::string_view strName) {
    // A row says what went wrong itself: an open's messages go nowhere.
    class CQuietMessages : public CMessageBox {
    public:
        void Show(std::string_view, const CMessage&, MessageIcon) override {}
    } messages;
    const CKorvaneDoc doc(messages);
    OPEN_OUTCOME outcome;
    outcome.status = OpenStatus::cannotOpen;
    outcome.nOsError = ENOENT;
    WEB_COLLECTION_ROW row;
    row.strName = std::string(strName);
    static_cast<DESIGN_ROW&>(row) = MakeDesignRow(doc, outcome, kLowestElevation, row.strName);
    row.strErrorText = MessageText(row.error);
    m_rows.push_back(std::move(row));
    return m_rows.size() - 1;
}

std::string CWebCollection::Csv(std::span<const std::int32_t> order) const {
    std::string strCsv(DesignCsvHeader());
    for (const std::int32_t i : order) {
        if (i >= 0 && static_cast<std::size_t>(i) < m_rows.size())
            strCsv += m_rows[static_cast<std::size_t>(i)].strCsv;
    }
    return strCsv;
}
