#include "ui/StringTable.h"

#include "platform/Messages.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// pszText must end in a NUL, because no length is stored and StringText measures the text on each
// hit.
struct STRING_ENTRY {
    int nID;
    const char* pszText;
};

// clang-format off
constexpr STRING_ENTRY kStrings[] = {
    {IDR_MAINFRAME, "Vyx Track Korvane\n\nVyxTra\nVyxTrack Definition Files (*.td4)\n.td4\n"
                    "VyxTrackKorvane.Document\nVyxTra Document"},

    {IDS_ABOUT_CAPTION, QT_TRANSLATE_NOOP("StringTable", "About Vyx Track Korvane")},
    {IDS_ABOUT_VERSION, QT_TRANSLATE_NOOP("StringTable", "Vyx Track Korvane Version %1")},
    {IDS_ABOUT_COPYRIGHT, QT_TRANSLATE_NOOP("StringTable", "Copyright (C) the Vyx Track Korvane developers")},
    {IDS_ABOUT_LICENCE, QT_TRANSLATE_NOOP("StringTable", "Free software under the MIT licence.")},
    {IDS_OK, QT_TRANSLATE_NOOP("StringTable", "OK")},
    {IDS_CANCEL, QT_TRANSLATE_NOOP("StringTable", "Cancel")},

    {IDS_UNTITLED, QT_TRANSLATE_NOOP("StringTable", "Untitled")},
    {IDS_TITLE_SEPARATOR, " - "},
    {IDS_TOOLBAR_TITLE, QT_TRANSLATE_NOOP("StringTable", "Toolbar")},
    {IDS_OPEN_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Open")},
    {IDS_ALL_FILES_FILTER, QT_TRANSLATE_NOOP("StringTable", "All Files (*)")},

    {IDS_RIDE_TYPE_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Ride Type:")},
    {IDS_VEHICLE_TYPE_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Vehicle Type:")},
    {IDS_OPERATING_MODE_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Operating Mode:")},
    {IDS_TRACK_SEGMENTS_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Track Segments:")},
    {IDS_NO_FILE_LOADED, QT_TRANSLATE_NOOP("StringTable", "<No file loaded>")},
    {IDS_EXPORT_DIALOG_FAILED, QT_TRANSLATE_NOOP("StringTable", "Could not create file export dialog.")},
    {IDS_EXPORT_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Export Track List")},
    {IDS_EXPORT_FILTER, QT_TRANSLATE_NOOP("StringTable", "Text Files (*.txt)")},
    {IDS_EXPORT_LAUNCH, QT_TRANSLATE_NOOP("StringTable", "&Launch file after creation")},

    {IDS_ELEVATION_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Set Elevation")},
    {IDS_ELEVATION_PROMPT, QT_TRANSLATE_NOOP("StringTable", "Set the desired elevation for the first track segment:")},
    {IDS_ELEVATION_NAME, QT_TRANSLATE_NOOP("StringTable", "Starting elevation")},
    {IDS_ELEVATION_UP, QT_TRANSLATE_NOOP("StringTable", "One higher")},
    {IDS_ELEVATION_DOWN, QT_TRANSLATE_NOOP("StringTable", "One lower")},

    {IDS_PROFILE_TITLE, QT_TRANSLATE_NOOP("StringTable", "Elevation Profile")},
    {IDS_PROFILE_SAVE_PICTURE, QT_TRANSLATE_NOOP("StringTable", "Save Picture As\u2026")},
    {IDS_PROFILE_SAVE_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Save Picture As")},
    {IDS_PROFILE_SVG_FILTER, QT_TRANSLATE_NOOP("StringTable", "SVG Picture (*.svg)")},
    {IDS_PROFILE_PNG_FILTER, QT_TRANSLATE_NOOP("StringTable", "PNG Picture (*.png)")},
    {IDS_PROFILE_SAVE_FAILED, QT_TRANSLATE_NOOP("StringTable", "Could not save the picture as %1.\n\n%2")},
    {IDS_PROFILE_OPEN_DESIGN, QT_TRANSLATE_NOOP("StringTable", "That is the open design, which is never written.")},

    {IDS_COLLECTION_TITLE, QT_TRANSLATE_NOOP("StringTable", "Collection")},
    {IDS_COLLECTION_SUBFOLDERS, QT_TRANSLATE_NOOP("StringTable", "Include &subfolders")},
    {IDS_COLLECTION_FILTER, QT_TRANSLATE_NOOP("StringTable", "Filter by name, ride type, vehicle type or operating mode")},
    {IDS_COLLECTION_PROGRESS, QT_TRANSLATE_N_NOOP("StringTable", "%v of %m designs")},
    {IDS_COLLECTION_NONE, QT_TRANSLATE_NOOP("StringTable", "Open a folder to see its designs side by side.")},
    {IDS_COLLECTION_COUNT_ONE, QT_TRANSLATE_NOOP("StringTable", "1 design")},
    {IDS_COLLECTION_COUNT, QT_TRANSLATE_N_NOOP("StringTable", "%1 designs")},
    {IDS_COLLECTION_FILTERED, QT_TRANSLATE_N_NOOP("StringTable", "%1 of %2 designs")},
    {IDS_COLLECTION_CANCELLED, QT_TRANSLATE_N_NOOP("StringTable", "Stopped: %1 of %2 designs read.")},
    {IDS_COLLECTION_FOLDER_GONE, QT_TRANSLATE_NOOP("StringTable", "The folder %1 is gone.")},
    {IDS_COLLECTION_NOT_FOLDER, QT_TRANSLATE_NOOP("StringTable", "%1 is not a folder that can be read.")},
    {IDS_COLLECTION_UNREADABLE_ONE, QT_TRANSLATE_NOOP("StringTable", "1 file cannot be read")},
    {IDS_COLLECTION_UNREADABLE, QT_TRANSLATE_N_NOOP("StringTable", "%1 files cannot be read")},
    {IDS_COLLECTION_COUNT_AND_UNREADABLE, QT_TRANSLATE_NOOP("StringTable", "%1, %2")},
    {IDS_COLLECTION_WITHIN_BAND, QT_TRANSLATE_NOOP("StringTable", "Only designs &within 1 to 61")},
    {IDS_COLLECTION_OPEN_FOLDER, QT_TRANSLATE_NOOP("StringTable", "Open Containing &Folder")},
    {IDS_COLLECTION_COPY_PATH, QT_TRANSLATE_NOOP("StringTable", "Copy &Path")},
    {IDS_COLLECTION_FOLDER_LAUNCH_FAILED, QT_TRANSLATE_NOOP("StringTable", "The folder %1 could not be shown: %2.")},
    {IDS_COLLECTION_COLUMNS, QT_TRANSLATE_NOOP("StringTable", "Columns")},
    {IDS_COLLECTION_PROFILE_OF, QT_TRANSLATE_NOOP("StringTable", "Profile of %1")},
    {IDS_COLLECTION_COL_NAME, QT_TRANSLATE_NOOP("StringTable", "Name")},
    {IDS_COLLECTION_COL_RIDE_TYPE, QT_TRANSLATE_NOOP("StringTable", "Ride type")},
    {IDS_COLLECTION_COL_VEHICLE, QT_TRANSLATE_NOOP("StringTable", "Vehicle type")},
    {IDS_COLLECTION_COL_MODE, QT_TRANSLATE_NOOP("StringTable", "Operating mode")},
    {IDS_COLLECTION_COL_SEGMENTS, QT_TRANSLATE_NOOP("StringTable", "Segments")},
    {IDS_COLLECTION_COL_LOWEST, QT_TRANSLATE_NOOP("StringTable", "Lowest")},
    {IDS_COLLECTION_COL_HIGHEST, QT_TRANSLATE_NOOP("StringTable", "Highest")},
    {IDS_COLLECTION_COL_BELOW_START, QT_TRANSLATE_NOOP("StringTable", "Below start")},
    {IDS_COLLECTION_COL_DROPS, QT_TRANSLATE_NOOP("StringTable", "Drops")},
    {IDS_COLLECTION_COL_LARGEST_DROP, QT_TRANSLATE_NOOP("StringTable", "Largest drop")},
    {IDS_COLLECTION_COL_CHAIN_LIFT, QT_TRANSLATE_NOOP("StringTable", "Chain lift")},
    {IDS_COLLECTION_COL_TOO_HIGH, QT_TRANSLATE_NOOP("StringTable", "Too high")},
    {IDS_COLLECTION_COL_TOO_LOW, QT_TRANSLATE_NOOP("StringTable", "Too low")},
    {IDS_COLLECTION_COL_CHECKSUM, QT_TRANSLATE_NOOP("StringTable", "Checksum")},
    {IDS_COLLECTION_COL_PROFILE, QT_TRANSLATE_NOOP("StringTable", "Profile")},
    {IDS_COLLECTION_COL_FOLDER, QT_TRANSLATE_NOOP("StringTable", "Folder")},
    {IDS_COLLECTION_CHECKSUM_MARK, "\u26A0"},
    {IDS_COLLECTION_CHECKSUM_TIP, QT_TRANSLATE_NOOP("StringTable", "The checksum does not match.")},
    {IDS_OPEN_FOLDER_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Open Folder")},
    {IDS_EXPORT_TABLE_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Export Table")},
    {IDS_EXPORT_TABLE_FILTER, QT_TRANSLATE_NOOP("StringTable", "CSV Files (*.csv)")},
    {IDS_EXPORT_TABLE_FAILED, QT_TRANSLATE_NOOP("StringTable", "Could not write the table to %1.\n\n%2")},
    {IDS_EXPORT_TABLE_DESIGN, QT_TRANSLATE_NOOP("StringTable", "That is a track design, which is never written.")},
    {IDS_EXPORT_TABLE_DONE_ONE, QT_TRANSLATE_NOOP("StringTable", "1 design written to %1.")},
    {IDS_EXPORT_TABLE_DONE, QT_TRANSLATE_N_NOOP("StringTable", "%1 designs written to %2.")},
    {IDS_EXPORT_TABLE_INCOMPLETE,
     QT_TRANSLATE_N_NOOP("StringTable", "The table is incomplete: its load was stopped with %1 of "
                                        "%2 designs read. The file holds only the rows shown.")},
    {IDS_FIGURES_DROP_TIP, QT_TRANSLATE_NOOP("StringTable", "A drop is a longest run of segments that each end lower than they "
                           "start. Largest drop: the most elevation lost in one drop.")},
    {IDS_FIGURES_BELOW_START_TIP, QT_TRANSLATE_NOOP("StringTable", "How far the track goes below its first segment: the starting elevation less the lowest. "
     "More than 0 needs a trench, or raised ground under the station.")},
    {IDS_FIGURES_ABOVE_START_TIP, QT_TRANSLATE_NOOP("StringTable", "How far the track climbs above its first segment: the highest less the starting "
     "elevation.")},
    {IDS_FIGURES_YES, QT_TRANSLATE_NOOP("StringTable", "yes")},
    {IDS_FIGURES_NO, QT_TRANSLATE_NOOP("StringTable", "no")},

    {IDS_CMDLINE_DESCRIPTION, QT_TRANSLATE_NOOP("StringTable", "Shows the track segments of a .td4 track design file.")},
    {IDS_CMDLINE_FILE, QT_TRANSLATE_NOOP("StringTable", "The track design file to open, or a folder to show in the collection.")},
    {IDS_CMDLINE_PRINT, QT_TRANSLATE_NOOP("StringTable", "Open the file without a window to print it (this program has no "
                        "printing, and says so).")},
    {IDS_CMDLINE_PRINT_TO, QT_TRANSLATE_NOOP("StringTable", "Like -p, with the printer, driver and port after the file.")},
    {IDS_CMDLINE_DDE, QT_TRANSLATE_NOOP("StringTable", "Started by the shell to take open requests: end at once.")},
    {IDS_CMDLINE_UNREGISTER, QT_TRANSLATE_NOOP("StringTable", "Remove the registration of the .td4 type and end.")},
    {IDS_CMDLINE_NEW_WINDOW, QT_TRANSLATE_NOOP("StringTable", "Open a window of its own rather than hand the file to the "
                             "korvane already running.")},
    {IDS_CMDLINE_PRINT_NEEDS_FILE, QT_TRANSLATE_NOOP("StringTable", "Printing needs the file to print.")},
    {IDS_CMDLINE_BAD, QT_TRANSLATE_NOOP("StringTable", "%1: %2\nTry '%1 --help' for more information.\n")},
    {IDS_NOTHING_PRINTED, QT_TRANSLATE_NOOP("StringTable", "%1: %2: nothing was printed: this program has no printing.\n")},
    {IDS_NOTHING_SENT, QT_TRANSLATE_NOOP("StringTable", "%1: %2: nothing was sent to %3: this program has no printing.\n")},
    {IDS_TAKES_NO_HANDOVER, QT_TRANSLATE_NOOP("StringTable", "%1: %2; this window takes no files from later starts.\n")},
    {IDS_NO_LATER_STARTS, QT_TRANSLATE_NOOP("StringTable", "%1: %2; later starts open windows of their own.\n")},
    {IDS_CMDLINE_QT_OPTIONS, QT_TRANSLATE_NOOP("StringTable", "Qt options:\n"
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
     "  -sync                     Talk to the X server synchronously, for debugging.\n")},
    {IDS_NO_DISPLAY, QT_TRANSLATE_NOOP("StringTable", "%1: cannot open a display to show the window on (DISPLAY and "
                     "WAYLAND_DISPLAY name none that answers); korvane-list FILE lists a "
                     "design on the terminal.\n")},

    {IDS_EXPORT_LAUNCH_FAILED, QT_TRANSLATE_NOOP("StringTable", "The track list was written to %1, but it could not be shown: %2.")},
    {IDS_LAUNCH_NO_PROGRAM, QT_TRANSLATE_NOOP("StringTable", "no program on this system is set to open it")},
    {IDS_LAUNCH_OPENER_STATUS, QT_TRANSLATE_NOOP("StringTable", "the desktop's opener (xdg-open) ended with status %1")},
    {IDS_MANUAL_MISSING, QT_TRANSLATE_NOOP("StringTable", "The manual is not installed: %1 is missing.")},
    {IDS_MANUAL_LAUNCH_FAILED, QT_TRANSLATE_NOOP("StringTable", "The manual %1 could not be shown: %2.")},
    {IDS_COPY_LINE, QT_TRANSLATE_NOOP("StringTable", "Copy &Line")},
    {IDS_COPY_ALL_LINES, QT_TRANSLATE_NOOP("StringTable", "Copy &All Lines")},
    {IDS_TRACK_LIST_NAME, QT_TRANSLATE_NOOP("StringTable", "Track segments")},
    {IDS_START_HINT, QT_TRANSLATE_NOOP("StringTable", "Open a track design with File > Open (Ctrl+O), or drop one here.")},
    {IDS_START_EXAMPLE, QT_TRANSLATE_NOOP("StringTable", "Open an example design (%1)")},
    {IDS_SPOKEN_SEGMENT, QT_TRANSLATE_NOOP("StringTable", "Segment %1")},
    {IDS_SPOKEN_SEGMENTS, QT_TRANSLATE_NOOP("StringTable", "Segments %1 to %2")},
    {IDS_SPOKEN_RUN, QT_TRANSLATE_N_NOOP("StringTable", "%1 segments")},
    {IDS_SPOKEN_ELEVATION, QT_TRANSLATE_NOOP("StringTable", "elevation %1")},
    {IDS_SPOKEN_ELEVATIONS, QT_TRANSLATE_NOOP("StringTable", "elevation %1 to %2")},
    {IDS_SPOKEN_TOO_HIGH, QT_TRANSLATE_NOOP("StringTable", "too high")},
    {IDS_SPOKEN_TOO_LOW, QT_TRANSLATE_NOOP("StringTable", "too low")},
    {IDS_CHECKSUM_NOTE, QT_TRANSLATE_NOOP("StringTable", "\u26a0 Checksum mismatch")},
    {IDS_CHECKSUM_NOTE_NAME, QT_TRANSLATE_NOOP("StringTable", "The checksum does not match: this design may be damaged.")},
    {IDS_MESSAGE_FILE, QT_TRANSLATE_NOOP("StringTable", "File: %1")},
    {IDS_MESSAGE_REASON, QT_TRANSLATE_NOOP("StringTable", "Reason: %1.")},
    {IDS_LAUNCH_NOT_STARTED, QT_TRANSLATE_NOOP("StringTable", "the desktop's opener (xdg-open) could not be started (%1)")},

    {IDS_FOLDER_OTHERS_CAN_CHANGE, QT_TRANSLATE_NOOP("StringTable", "%1: other users can change this folder")},
    {IDS_FOLDER_NOT_PRIVATE, QT_TRANSLATE_NOOP("StringTable", "%1: not a folder private to this user")},
    {IDS_SOCKET_NAME_TOO_LONG, QT_TRANSLATE_NOOP("StringTable", "%1: the name is too long for a local socket")},
    {IDS_HANDOVER_PATH_TOO_LONG, QT_TRANSLATE_NOOP("StringTable", "the path is too long to hand to the running korvane")},
    {IDS_HANDOVER_NOT_TAKEN, QT_TRANSLATE_NOOP("StringTable", "the running korvane did not take the file")},
    {IDS_HANDOVER_NO_ANSWER, QT_TRANSLATE_NOOP("StringTable", "the running korvane does not answer")},

    {AFX_IDS_APP_TITLE, kAppTitle.data()},
    {AFX_IDS_IDLEMESSAGE, QT_TRANSLATE_NOOP("StringTable", "Ready")},
    {ID_INDICATOR_CAPS, QT_TRANSLATE_NOOP("StringTable", "CAP")},
    {ID_INDICATOR_NUM, QT_TRANSLATE_NOOP("StringTable", "NUM")},
    {ID_INDICATOR_SCRL, QT_TRANSLATE_NOOP("StringTable", "SCRL")},
};
// clang-format on

// The document string's fields that a person reads, for the translators: the string itself
// is one text of the table, kept whole.
[[maybe_unused]] constexpr const char* kDocStringTexts[] = {
    QT_TRANSLATE_NOOP("StringTable", "VyxTrack Definition Files (*.td4)"),
};

} // namespace

// The view points at static storage, so it stays valid until the program ends. On a hit a NUL
// follows the last character, so data() also serves as a C string; on a miss data() is null.
std::string_view StringText(int nID) {
    for (const STRING_ENTRY& entry : kStrings) {
        // Should an identifier appear twice, the row nearer the top wins.
        if (entry.nID == nID)
            return entry.pszText;
    }
    return {};
}

QString LoadString(int nID, int nCount) {
    for (const STRING_ENTRY& entry : kStrings) {
        if (entry.nID == nID)
            return QCoreApplication::translate("StringTable", entry.pszText, nullptr, nCount);
    }
    return {};
}

std::string FormatStrings(int nID, std::initializer_list<std::string_view> args) {
    const QByteArray translated = LoadString(nID).toUtf8();
    return FillForm(
        std::string_view(translated.constData(), static_cast<std::size_t>(translated.size())),
        std::vector<std::string>(args.begin(), args.end()));
}

QString GetDocString(DocStringIndex index) {
    const QStringList fields = LoadString(IDR_MAINFRAME).split(QLatin1Char('\n'));
    const auto n = static_cast<qsizetype>(index);
    if (n >= fields.size())
        return {};
    // The Open dialog's filter is read by a person; the other fields name the type for the
    // shell and the title bar, and stay as they are.
    if (index == DocStringIndex::filterName)
        return QCoreApplication::translate("StringTable", fields[n].toUtf8().constData());
    return fields[n];
}
