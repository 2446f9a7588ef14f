/*
 * Finds texts by identifier with a linear search of a constant table, where an unknown identifier
 * gives a null QString. GetDocString builds on that lookup to pick one field of the IDR_MAINFRAME
 * entry.
 */
#include "app/StringTable.h"

#include "app/Resource.h"

#include <QStringList>

namespace {

struct STRING_ENTRY {
    int nID;
    const char* pszText;
};

// clang-format off
constexpr STRING_ENTRY kStrings[] = {
    {IDR_MAINFRAME, "Vyx Track Korvane\n\nVyxTra\nVyxTrack Definition Files (*.td4)\n.td4\n"
                    "VyxTrackKorvane.Document\nVyxTra Document"},
    {AFX_IDS_APP_TITLE, "Vyx Track Korvane"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
};
// clang-format on

} // namespace

QString LoadString(int nID) {
    for (const STRING_ENTRY& entry : kStrings) {
        if (entry.nID == nID)
            return QString::fromUtf8(entry.pszText);
    }
    return QString();
}

QString GetDocString(DocStringIndex index) {
    // The split keeps empty parts, so the doubled newline yields an empty field 1 and filterName
    // stays at index 3.
    const QStringList fields = LoadString(IDR_MAINFRAME).split(QLatin1Char('\n'));
    const auto n = static_cast<qsizetype>(index);
    return n < fields.size() ? fields[n] : QString();
}
