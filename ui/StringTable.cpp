#include "ui/StringTable.h"

#include "platform/Messages.h"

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

    {IDS_ABOUT_CAPTION, "About Vyx Track Korvane"},
    {IDS_ABOUT_VERSION, "Vyx Track Korvane Version %1"},
    {IDS_ABOUT_COPYRIGHT, "Copyright (C) the Vyx Track Korvane developers"},
    {IDS_OK, "OK"},
    {IDS_CANCEL, "Cancel"},

    {IDS_UNTITLED, "Untitled"},
    {IDS_TITLE_SEPARATOR, " - "},
    {IDS_TOOLBAR_TITLE, "Toolbar"},
    {IDS_OPEN_CAPTION, "Open"},
    {IDS_ALL_FILES_FILTER, "All Files (*)"},

    {IDS_RIDE_TYPE_CAPTION, "Ride Type:"},
    {IDS_VEHICLE_TYPE_CAPTION, "Vehicle Type:"},
    {IDS_OPERATING_MODE_CAPTION, "Operating Mode:"},
    {IDS_TRACK_SEGMENTS_CAPTION, "Track Segments:"},
    {IDS_NO_FILE_LOADED, "<No file loaded>"},
    {IDS_EXPORT_DIALOG_FAILED, "Could not create file export dialog."},
    {IDS_EXPORT_CAPTION, "Export Track List"},
    {IDS_EXPORT_FILTER, "Text Files (*.txt)"},
    {IDS_EXPORT_LAUNCH, "&Launch file after creation"},

    {IDS_ELEVATION_CAPTION, "Set Elevation"},
    {IDS_ELEVATION_PROMPT, "Set the desired elevation for the first track segment:"},

    {IDS_PROFILE_TITLE, "Elevation Profile"},
    {IDS_PROFILE_SAVE_PICTURE, "Save Picture As\u2026"},
    {IDS_PROFILE_SAVE_CAPTION, "Save Picture As"},
    {IDS_PROFILE_SVG_FILTER, "SVG Picture (*.svg)"},
    {IDS_PROFILE_PNG_FILTER, "PNG Picture (*.png)"},
    {IDS_PROFILE_SAVE_FAILED, "Could not save the picture as %1.\n\n%2"},
    {IDS_PROFILE_OPEN_DESIGN, "That is the open design, which is never written."},

    {IDS_FIGURES_DROP_TIP, "A drop is a longest run of segments that each end lower than they "
                           "start. Largest drop: the most elevation lost in one drop."},
    {IDS_FIGURES_BELOW_START_TIP,
     "How far the track goes below its first segment: the starting elevation less the lowest. "
     "More than 0 needs a trench, or raised ground under the station."},
    {IDS_FIGURES_ABOVE_START_TIP,
     "How far the track climbs above its first segment: the highest less the starting "
     "elevation."},
    {IDS_FIGURES_YES, "yes"},
    {IDS_FIGURES_NO, "no"},

    {IDS_CMDLINE_DESCRIPTION, "Shows the track segments of a .td4 track design file."},
    {IDS_CMDLINE_FILE, "The track design file to open."},
    {IDS_CMDLINE_PRINT, "Open the file without a window to print it (this program has no "
                        "printing, and says so)."},
    {IDS_CMDLINE_PRINT_TO, "Like -p, with the printer, driver and port after the file."},
    {IDS_CMDLINE_DDE, "Started by the shell to take open requests: end at once."},
    {IDS_CMDLINE_UNREGISTER, "Remove the registration of the .td4 type and end."},
    {IDS_CMDLINE_NEW_WINDOW, "Open a window of its own rather than hand the file to the "
                             "korvane already running."},
    {IDS_CMDLINE_PRINT_NEEDS_FILE, "Printing needs the file to print."},
    {IDS_CMDLINE_BAD, "%1: %2\nTry '%1 --help' for more information.\n"},
    {IDS_NOTHING_PRINTED, "%1: %2: nothing was printed: this program has no printing.\n"},
    {IDS_NOTHING_SENT, "%1: %2: nothing was sent to %3: this program has no printing.\n"},
    {IDS_TAKES_NO_HANDOVER, "%1: %2; this window takes no files from later starts.\n"},
    {IDS_NO_LATER_STARTS, "%1: %2; later starts open windows of their own.\n"},

    {IDS_FOLDER_OTHERS_CAN_CHANGE, "%1: other users can change this folder"},
    {IDS_FOLDER_NOT_PRIVATE, "%1: not a folder private to this user"},
    {IDS_SOCKET_NAME_TOO_LONG, "%1: the name is too long for a local socket"},
    {IDS_HANDOVER_PATH_TOO_LONG, "the path is too long to hand to the running korvane"},
    {IDS_HANDOVER_NOT_TAKEN, "the running korvane did not take the file"},
    {IDS_HANDOVER_NO_ANSWER, "the running korvane does not answer"},

    {AFX_IDS_APP_TITLE, kAppTitle.data()},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
};
// clang-format on

} // namespace

std::string_view StringText(int nID) {
    for (const STRING_ENTRY& entry : kStrings) {
        if (entry.nID == nID)
            return entry.pszText;
    }
    return {};
}

QString LoadString(int nID) {
    const std::string_view text = StringText(nID);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FormatStrings(int nID, std::initializer_list<std::string_view> args) {
    const std::string_view text = StringText(nID);
    std::string strOut;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto nArg = static_cast<std::size_t>(text[i + 1] - '1');
            if (nArg < args.size()) {
                strOut += args.begin()[nArg];
                ++i;
                continue;
            }
        }
        strOut += text[i];
    }
    return strOut;
}

QString GetDocString(DocStringIndex index) {
    const QStringList fields = LoadString(IDR_MAINFRAME).split(QLatin1Char('\n'));
    const auto n = static_cast<qsizetype>(index);
    return n < fields.size() ? fields[n] : QString();
}
