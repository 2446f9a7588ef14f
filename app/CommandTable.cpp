#include "app/CommandTable.h"

#include "app/Resource.h"

namespace {

using enum CommandMenu;
using enum ToolBarPicture;

constexpr bool kSeparator = true; // a separator before the item
constexpr bool kDisabled = true;  // never runs
constexpr bool kCheckable = true; // shows and hides its bar or panel

// clang-format off
// id, object name, menu, separator before, text;
//     keys, picture, toolbar place, always disabled, checkable;
//     prompt, tip
constexpr COMMAND_ENTRY kCommands[] = {
    {ID_FILE_NEW, "ID_FILE_NEW", file, false, "&New",
     {Qt::CTRL | Qt::Key_N}, page, 0, kDisabled, false,
     "Create a new document", "New"},
    {ID_FILE_OPEN, "ID_FILE_OPEN", file, false, "&Open...",
     {Qt::CTRL | Qt::Key_O}, folder, 1, false, false,
     "Open an existing document", "Open"},
    {ID_FILE_SAVE, "ID_FILE_SAVE", file, false, "&Save",
     {Qt::CTRL | Qt::Key_S}, disk, 2, kDisabled, false,
     "Save the active document", "Save"},
    {ID_FILE_SAVE_AS, "ID_FILE_SAVE_AS", file, false, "Save &As...",
     {}, noPicture, -1, kDisabled, false,
     "Save the active document with a new name", "Save As"},
    {ID_FILE_EXPORT, "ID_FILE_EXPORT", file, false, "&Export ....",
     {}, noPicture, -1, false, false,
     "Writes the current track segment list to a plain text file", nullptr},
    {ID_FILE_PRINT, "ID_FILE_PRINT", file, kSeparator, "&Print...",
     {Qt::CTRL | Qt::Key_P}, printer, 8, kDisabled, false,
     "Print the active document", "Print"},
    {ID_FILE_PRINT_PREVIEW, "ID_FILE_PRINT_PREVIEW", file, false, "Print Pre&view",
     {}, noPicture, -1, kDisabled, false,
     "Display full pages", "Print Preview"},
    {ID_FILE_PRINT_SETUP, "ID_FILE_PRINT_SETUP", file, false, "P&rint Setup...",
     {}, noPicture, -1, kDisabled, false,
     "Change the printer and printing options", "Print Setup"},
    {ID_FILE_MRU_FILE1, "ID_FILE_MRU_FILE1", file, kSeparator, "Recent File",
     {}, noPicture, -1, false, false,
     "Open this document", nullptr},
    {ID_FILE_MRU_FILE1 + 1, "ID_FILE_MRU_FILE2", file, false, "Recent File",
     {}, noPicture, -1, false, false,
     "Open this document", nullptr},
    {ID_FILE_MRU_FILE1 + 2, "ID_FILE_MRU_FILE3", file, false, "Recent File",
     {}, noPicture, -1, false, false,
     "Open this document", nullptr},
    {ID_FILE_MRU_FILE1 + 3, "ID_FILE_MRU_FILE4", file, false, "Recent File",
     {}, noPicture, -1, false, false,
     "Open this document", nullptr},
    {ID_APP_EXIT, "ID_APP_EXIT", file, kSeparator, "E&xit",
     {}, noPicture, -1, false, false,
     "Quit the application; prompts to save documents", "Exit"},

    {ID_EDIT_SETELEVATION, "ID_EDIT_SETELEVATION", edit, false, "Set starting &elevation....",
     {Qt::CTRL | Qt::Key_E}, noPicture, -1, false, false,
     "Set the elevation for the first track segment", "Set Elevation"},

    {ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", view, false, "&Toolbar",
     {}, noPicture, -1, false, kCheckable,
     "Show or hide the toolbar", "Toggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", view, false, "&Status Bar",
     {}, noPicture, -1, false, kCheckable,
     "Show or hide the status bar", "Toggle StatusBar"},
    {ID_VIEW_PROFILE, "ID_VIEW_PROFILE", view, false, "Elevation &Profile",
     {}, noPicture, -1, false, kCheckable,
     "Show or hide the elevation profile", nullptr},

    {ID_APP_ABOUT, "ID_APP_ABOUT", help, false, "&About Vyx Track Korvane...",
     {}, question, 10, false, false,
     "Display program information, version number and copyright", "About"},

    // The standard editing and pane commands: keys and buttons, but nothing to do here.
    {ID_EDIT_COPY, "ID_EDIT_COPY", noMenu, false, "&Copy",
     {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}, copies, 5, kDisabled, false,
     "Copy the selection and put it on the Clipboard", "Copy"},
    {ID_EDIT_CUT, "ID_EDIT_CUT", noMenu, false, "Cu&t",
     {Qt::SHIFT | Qt::Key_Delete, Qt::CTRL | Qt::Key_X}, scissors, 4, kDisabled, false,
     "Cut the selection and put it on the Clipboard", "Cut"},
    {ID_EDIT_PASTE, "ID_EDIT_PASTE", noMenu, false, "&Paste",
     {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}, clipboard, 6, kDisabled, false,
     "Insert Clipboard contents", "Paste"},
    {ID_EDIT_UNDO, "ID_EDIT_UNDO", noMenu, false, "&Undo",
     {Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_Z}, noPicture, -1, kDisabled, false,
     "Undo the last action", "Undo"},
    {ID_NEXT_PANE, "ID_NEXT_PANE", noMenu, false, "Next Pane",
     {Qt::Key_F6}, noPicture, -1, kDisabled, false,
     "Switch to the next window pane", "Next Pane"},
    {ID_PREV_PANE, "ID_PREV_PANE", noMenu, false, "Previous Pane",
     {Qt::SHIFT | Qt::Key_F6}, noPicture, -1, kDisabled, false,
     "Switch back to the previous window pane", "Previous Pane"},
};

constexpr MENU_ENTRY kMenus[] = {
    {file, "&File", "menuFile"},
    {edit, "&Edit", "menuEdit"},
    {view, "&View", "menuView"},
    {help, "&Help", "menuHelp"},
};
// clang-format on

} // namespace

std::span<const COMMAND_ENTRY> CommandTable() {
    return kCommands;
}

const COMMAND_ENTRY* FindCommand(int nID) {
    for (const COMMAND_ENTRY& entry : kCommands) {
        if (entry.nID == nID)
            return &entry;
    }
    return nullptr;
}

std::span<const MENU_ENTRY> MenuTable() {
    return kMenus;
}
