// Identifiers of the program's commands; the strings' are in ui/StringTable.h. The
// standard commands keep their customary numbers, so that a command has one identity in
// the menu, the toolbar, the keys and the command table.
#pragma once

enum : int {
    ID_EDIT_SETELEVATION = 32771,
    ID_FILE_EXPORT = 32772,
    ID_VIEW_PROFILE = 32773,

    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU_FILE1 = 57616, // and the three after it

    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,

    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,

    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// Entries of the recent-file list that the File menu shows.
inline constexpr int kMaxRecentFiles = 4;
