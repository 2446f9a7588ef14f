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
    {IDS_ABOUT_LICENCE, "Free software under the MIT licence."},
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
    {IDS_ELEVATION_NAME, "Starting elevation"},
    {IDS_ELEVATION_UP, "One higher"},
    {IDS_ELEVATION_DOWN, "One lower"},

    {IDS_PROFILE_TITLE, "Elevation Profile"},
    {IDS_PROFILE_SAVE_PICTURE, "Save Picture As\u2026"},
    {IDS_PROFILE_SAVE_CAPTION, "Save Picture As"},
    {IDS_PROFILE_SVG_FILTER, "SVG Picture (*.svg)"},
    {IDS_PROFILE_PNG_FILTER, "PNG Picture (*.png)"},
    {IDS_PROFILE_SAVE_FAILED, "Could not save the picture as %1.\n\n%2"},
    {IDS_PROFILE_OPEN_DESIGN, "That is the open design, which is never written."},

    {IDS_COLLECTION_TITLE, "Collection"},
    {IDS_COLLECTION_SUBFOLDERS, "Include &subfolders"},
    {IDS_COLLECTION_FILTER, "Filter by name or ride type"},
    {IDS_COLLECTION_PROGRESS, "%v of %m designs"},
    {IDS_COLLECTION_NONE, "Open a folder to see its designs side by side."},
    {IDS_COLLECTION_COUNT_ONE, "1 design"},
    {IDS_COLLECTION_COUNT, "%1 designs"},
    {IDS_COLLECTION_FILTERED, "%1 of %2 designs"},
    {IDS_COLLECTION_CANCELLED, "Stopped: %1 of %2 designs read."},
    {IDS_COLLECTION_FOLDER_GONE, "The folder %1 is gone."},
    {IDS_COLLECTION_NOT_FOLDER, "%1 is not a folder that can be read."},
    {IDS_COLLECTION_COL_NAME, "Name"},
    {IDS_COLLECTION_COL_RIDE_TYPE, "Ride type"},
    {IDS_COLLECTION_COL_VEHICLE, "Vehicle type"},
    {IDS_COLLECTION_COL_MODE, "Operating mode"},
    {IDS_COLLECTION_COL_SEGMENTS, "Segments"},
    {IDS_COLLECTION_COL_LOWEST, "Lowest"},
    {IDS_COLLECTION_COL_HIGHEST, "Highest"},
    {IDS_COLLECTION_COL_BELOW_START, "Below start"},
    {IDS_COLLECTION_COL_DROPS, "Drops"},
    {IDS_COLLECTION_COL_LARGEST_DROP, "Largest drop"},
    {IDS_COLLECTION_COL_CHAIN_LIFT, "Chain lift"},
    {IDS_COLLECTION_COL_TOO_HIGH, "Too high"},
    {IDS_COLLECTION_COL_TOO_LOW, "Too low"},
    {IDS_COLLECTION_COL_CHECKSUM, "Checksum"},
    {IDS_COLLECTION_COL_PROFILE, "Profile"},
    {IDS_COLLECTION_CHECKSUM_MARK, "\u26A0"},
    {IDS_COLLECTION_CHECKSUM_TIP, "The checksum does not match."},
    {IDS_OPEN_FOLDER_CAPTION, "Open Folder"},
    {IDS_EXPORT_TABLE_CAPTION, "Export Table"},
    {IDS_EXPORT_TABLE_FILTER, "CSV Files (*.csv)"},
    {IDS_EXPORT_TABLE_FAILED, "Could not write the table to %1.\n\n%2"},
    {IDS_EXPORT_TABLE_DESIGN, "That is a track design, which is never written."},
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
    {IDS_CMDLINE_QT_OPTIONS,
     "Qt options:\n"
     "  -platform NAME            The window system to use: xcb, wayland or offscreen.\n"
     "  -platformpluginpath PATH  A folder of further window system plugins.\n"
     "  -platformtheme NAME       The desktop theme to follow.\n"
     "  -plugin NAME              An input plugin to load.\n"
     "  -display DISPLAY          The X display to show the window on.\n"
     "  -geometry GEOMETRY        The window's first size and place (WxH+X+Y).\n"
     "  -qwindowgeometry GEOMETRY The same on any window system.\n"
     "  -qwindowicon FILE         The window's icon.\n"
     "  -qwindowtitle TITLE       The first window's title.\n"
     "  -session NAME             The desktop session to restore.\n"
     "  -style NAME               The widget style (Fusion, Windows).\n"
     "  -stylesheet FILE          A style sheet for the widgets.\n"
     "  -reverse                  Lay the window out right to left.\n"
     "  -widgetcount              Say at the end how many widgets were left.\n"
     "  -nograb, -dograb          Whether menus may grab the mouse and keyboard.\n"
     "  -sync                     Talk to the X server synchronously, for debugging.\n"},
    {IDS_NO_DISPLAY, "%1: cannot open a display to show the window on (DISPLAY and "
                     "WAYLAND_DISPLAY name none that answers); korvane-list FILE lists a "
                     "design on the terminal.\n"},

    {IDS_EXPORT_LAUNCH_FAILED, "The track list was written to %1, but it could not be shown: %2."},
    {IDS_LAUNCH_NO_PROGRAM, "no program on this system is set to open it"},
    {IDS_LAUNCH_OPENER_STATUS, "the desktop's opener (xdg-open) ended with status %1"},
    {IDS_MANUAL_MISSING, "The manual is not installed: %1 is missing."},
    {IDS_MANUAL_LAUNCH_FAILED, "The manual %1 could not be shown: %2."},
    {IDS_COPY_LINE, "Copy &Line"},
    {IDS_COPY_ALL_LINES, "Copy &All Lines"},
    {IDS_TRACK_LIST_NAME, "Track segments"},
    {IDS_START_HINT, "Open a track design with File > Open (Ctrl+O), or drop one here."},
    {IDS_START_EXAMPLE, "Open an example design (%1)"},
    {IDS_SPOKEN_SEGMENT, "Segment %1"},
    {IDS_SPOKEN_SEGMENTS, "Segments %1 to %2"},
    {IDS_SPOKEN_RUN, "%1 segments"},
    {IDS_SPOKEN_ELEVATION, "elevation %1"},
    {IDS_SPOKEN_ELEVATIONS, "elevation %1 to %2"},
    {IDS_SPOKEN_TOO_HIGH, "too high"},
    {IDS_SPOKEN_TOO_LOW, "too low"},
    {IDS_CHECKSUM_NOTE, "\u26a0 Checksum mismatch"},
    {IDS_CHECKSUM_NOTE_NAME, "The checksum does not match: this design may be damaged."},
    {IDS_MESSAGE_FILE, "File: %1"},
    {IDS_MESSAGE_REASON, "Reason: %1."},
    {IDS_LAUNCH_NOT_STARTED, "the desktop's opener (xdg-open) could not be started (%1)"},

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
