// The desktop program's string table: every text its window, dialogs and command line show
// a person, by identifier. The core's own messages are in platform/Messages.h, and the
// commands' texts, prompts and tips in the command table, beside their keys and pictures.
#pragma once

#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>

// Identifiers of the strings. The first few keep the numbers of the standard strings they
// stand for (the document string, the application's title, the idle prompt and the three
// indicators), so that one number names one text in the status bar and the string table.
enum : int {
    IDR_MAINFRAME = 128,

    // The About box.
    IDS_ABOUT_CAPTION = 200,
    IDS_ABOUT_VERSION, // %1: the version text
    IDS_ABOUT_COPYRIGHT,
    IDS_ABOUT_LICENCE,
    IDS_OK,
    IDS_CANCEL,

    // The frame.
    IDS_UNTITLED,
    IDS_TITLE_SEPARATOR,
    IDS_TOOLBAR_TITLE,
    IDS_OPEN_CAPTION,
    IDS_ALL_FILES_FILTER,

    // The form view and the export.
    IDS_RIDE_TYPE_CAPTION,
    IDS_VEHICLE_TYPE_CAPTION,
    IDS_OPERATING_MODE_CAPTION,
    IDS_TRACK_SEGMENTS_CAPTION,
    IDS_NO_FILE_LOADED,
    IDS_EXPORT_DIALOG_FAILED,
    IDS_EXPORT_CAPTION,
    IDS_EXPORT_FILTER,
    IDS_EXPORT_LAUNCH,

    // The starting elevation.
    IDS_ELEVATION_CAPTION,
    IDS_ELEVATION_PROMPT,
    IDS_ELEVATION_NAME,
    IDS_ELEVATION_UP,
    IDS_ELEVATION_DOWN,

    // The profile panel.
    IDS_PROFILE_TITLE,
    IDS_PROFILE_SAVE_PICTURE,
    IDS_PROFILE_SAVE_CAPTION,
    IDS_PROFILE_SVG_FILTER,
    IDS_PROFILE_PNG_FILTER,
    IDS_PROFILE_SAVE_FAILED, // %1: the path, %2: the reason
    IDS_PROFILE_OPEN_DESIGN,

    // The collection panel and its commands.
    IDS_COLLECTION_TITLE,
    IDS_COLLECTION_SUBFOLDERS,
    IDS_COLLECTION_FILTER,
    IDS_COLLECTION_PROGRESS, // QProgressBar's %v and %m; counted by %m
    IDS_COLLECTION_NONE,
    IDS_COLLECTION_COUNT_ONE,
    IDS_COLLECTION_COUNT,       // %1: designs; counted by %1
    IDS_COLLECTION_FILTERED,    // %1: designs shown, %2: designs; counted by %1
    IDS_COLLECTION_CANCELLED,   // %1: designs read, %2: designs to read; counted by %1
    IDS_COLLECTION_FOLDER_GONE, // %1: the folder
    IDS_COLLECTION_NOT_FOLDER,  // %1: the folder
    IDS_COLLECTION_UNREADABLE_ONE,
    IDS_COLLECTION_UNREADABLE,           // %1: files; counted by %1
    IDS_COLLECTION_COUNT_AND_UNREADABLE, // %1: the designs' count, %2: the unread files' count
    IDS_COLLECTION_WITHIN_BAND,
    IDS_COLLECTION_OPEN_FOLDER,
    IDS_COLLECTION_COPY_PATH,
    IDS_COLLECTION_FOLDER_LAUNCH_FAILED, // %1: the folder, %2: the reason
    IDS_COLLECTION_COLUMNS,
    IDS_COLLECTION_PROFILE_OF, // %1: the design's name
    IDS_COLLECTION_COL_NAME,
    IDS_COLLECTION_COL_RIDE_TYPE,
    IDS_COLLECTION_COL_VEHICLE,
    IDS_COLLECTION_COL_MODE,
    IDS_COLLECTION_COL_SEGMENTS,
    IDS_COLLECTION_COL_LOWEST,
    IDS_COLLECTION_COL_HIGHEST,
    IDS_COLLECTION_COL_BELOW_START,
    IDS_COLLECTION_COL_DROPS,
    IDS_COLLECTION_COL_LARGEST_DROP,
    IDS_COLLECTION_COL_CHAIN_LIFT,
    IDS_COLLECTION_COL_TOO_HIGH,
    IDS_COLLECTION_COL_TOO_LOW,
    IDS_COLLECTION_COL_CHECKSUM,
    IDS_COLLECTION_COL_PROFILE,
    IDS_COLLECTION_COL_FOLDER,
    IDS_COLLECTION_CHECKSUM_MARK,
    IDS_COLLECTION_CHECKSUM_TIP,
    IDS_OPEN_FOLDER_CAPTION,
    IDS_EXPORT_TABLE_CAPTION,
    IDS_EXPORT_TABLE_FILTER,
    IDS_EXPORT_TABLE_FAILED, // %1: the path, %2: the reason
    IDS_EXPORT_TABLE_DESIGN,
    IDS_EXPORT_TABLE_DONE_ONE,   // %1: the file
    IDS_EXPORT_TABLE_DONE,       // %1: designs, %2: the file; counted by %1
    IDS_EXPORT_TABLE_INCOMPLETE, // %1: designs read, %2: designs found; counted by %1
    // The figures beside the profile.
    IDS_FIGURES_DROP_TIP,
    IDS_FIGURES_BELOW_START_TIP,
    IDS_FIGURES_ABOVE_START_TIP,
    IDS_FIGURES_YES,
    IDS_FIGURES_NO,

    // The command line and the terminal.
    IDS_CMDLINE_DESCRIPTION,
    IDS_CMDLINE_FILE,
    IDS_CMDLINE_PRINT,
    IDS_CMDLINE_PRINT_TO,
    IDS_CMDLINE_DDE,
    IDS_CMDLINE_UNREGISTER,
    IDS_CMDLINE_NEW_WINDOW,
    IDS_CMDLINE_PRINT_NEEDS_FILE,
    IDS_CMDLINE_BAD,       // %1: the program, %2: the error
    IDS_NOTHING_PRINTED,   // %1: the program, %2: the file
    IDS_NOTHING_SENT,      // %1: the program, %2: the file, %3: the printer
    IDS_TAKES_NO_HANDOVER, // %1: the program, %2: the reason
    IDS_NO_LATER_STARTS,   // %1: the program, %2: the reason
    IDS_CMDLINE_QT_OPTIONS,
    IDS_NO_DISPLAY, // program

    // Opening a file or page with the desktop's program for it.
    IDS_EXPORT_LAUNCH_FAILED, // %1: the file, %2: the reason
    IDS_LAUNCH_NO_PROGRAM,
    IDS_LAUNCH_OPENER_STATUS, // %1: the exit status
    IDS_LAUNCH_NOT_STARTED,   // %1: the system's reason
    IDS_MANUAL_MISSING,       // %1: the manual's file
    IDS_MANUAL_LAUNCH_FAILED, // %1: the manual's file, %2: the reason
    IDS_CHECKSUM_NOTE,
    // The track list: its context menu, and its lines as a screen reader reads them.
    IDS_COPY_LINE,
    IDS_COPY_ALL_LINES,
    IDS_TRACK_LIST_NAME,
    IDS_START_HINT,
    IDS_START_EXAMPLE,     // %1: the example's file name
    IDS_SPOKEN_SEGMENT,    // %1
    IDS_SPOKEN_SEGMENTS,   // %1 to %2
    IDS_SPOKEN_RUN,        // %1: how many; counted by %1
    IDS_SPOKEN_ELEVATION,  // %1
    IDS_SPOKEN_ELEVATIONS, // %1 to %2
    IDS_SPOKEN_TOO_HIGH,
    IDS_SPOKEN_TOO_LOW,
    IDS_CHECKSUM_NOTE_NAME,
    IDS_MESSAGE_FILE,   // %1: the file a message is about
    IDS_MESSAGE_REASON, // %1: the system's reason

    // Why the one window of a session cannot be shared (%1: a folder or socket).
    IDS_FOLDER_OTHERS_CAN_CHANGE,
    IDS_FOLDER_NOT_PRIVATE,
    IDS_SOCKET_NAME_TOO_LONG,
    IDS_HANDOVER_PATH_TOO_LONG,
    IDS_HANDOVER_NOT_TAKEN,
    IDS_HANDOVER_NO_ANSWER,

    AFX_IDS_APP_TITLE = 57344,
    AFX_IDS_IDLEMESSAGE = 57345,

    ID_INDICATOR_CAPS = 59137,
    ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139,
};

// The text of a string identifier, as it is stored (UTF-8); empty when there is none.
// It allocates nothing, so it serves where memory has run out.
std::string_view StringText(int nID);

// The same text as a QString. A text that counts something (marked QT_TRANSLATE_N_NOOP)
// takes the count as nCount, which chooses its form by each language's own rule; its English
// is written as it always reads, whatever the count.
QString LoadString(int nID, int nCount = -1);

// The text of nID with %1 to %9 replaced by the arguments in their order, as bytes: a path
// that is not valid text is written as it was given. A placeholder without an argument
// stays as it is.
std::string FormatStrings(int nID, std::initializer_list<std::string_view> args);

// The fields of the document string (IDR_MAINFRAME), in their order.
enum class DocStringIndex {
    windowTitle,     // the frame caption after the document title
    docName,         // empty: new documents are "Untitled"
    fileNewName,     // the type's name in a New dialog
    filterName,      // first filter of the Open dialog
    filterExt,       // the extension, with its dot
    regFileTypeId,   // the type's class name for the shell
    regFileTypeName, // the type's description for the shell
};
QString GetDocString(DocStringIndex index);
