#include "app/CommandTable.h"

#include "app/Resource.h"

#include <QCoreApplication>

namespace {

using enum CommandMenu;
using enum ToolBarPicture;

// These names mark the columns that are true; the rest say plain false. All three are the same
// bool, so the compiler accepts one in the wrong column: the position in the row decides what it
// means, not the name.
constexpr bool kSeparator = true; // a separator before the item
// The flag describes the command's action, not its handler. ID_FILE_NEW carries it, yet a start
// without a file still calls CKorvaneApp::OnFileNew directly.
constexpr bool kDisabled = true;  // never runs
// Set for the toolbar and status bar rows, which sit in the View popup.
constexpr bool kCheckable = true; // shows and hides its bar or panel

// clang-format off
// id, object name, menu, separator before, text;
//     keys, picture, toolbar place, always disabled, checkable;
//     prompt, tip
constexpr COMMAND_ENTRY kCommands[] = {
    {ID_FILE_NEW, "ID_FILE_NEW", file, false, QT_TRANSLATE_NOOP("CommandTable", "&New"),
     {Qt::CTRL | Qt::Key_N}, page, 0, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Create a new document"), QT_TRANSLATE_NOOP("CommandTable", "New")},
    {ID_FILE_OPEN, "ID_FILE_OPEN", file, false, QT_TRANSLATE_NOOP("CommandTable", "&Open..."),
     {Qt::CTRL | Qt::Key_O}, folder, 1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Open an existing document"), QT_TRANSLATE_NOOP("CommandTable", "Open")},
    {ID_FILE_OPEN_FOLDER, "ID_FILE_OPEN_FOLDER", file, false, QT_TRANSLATE_NOOP("CommandTable", "Open &Folder..."),
     {Qt::CTRL | Qt::SHIFT | Qt::Key_O}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Show every design of a folder side by side in the collection"), nullptr},
    {ID_FILE_SAVE, "ID_FILE_SAVE", file, false, QT_TRANSLATE_NOOP("CommandTable", "&Save"),
     {Qt::CTRL | Qt::Key_S}, disk, 2, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Save the active document"), QT_TRANSLATE_NOOP("CommandTable", "Save")},
    {ID_FILE_SAVE_AS, "ID_FILE_SAVE_AS", file, false, QT_TRANSLATE_NOOP("CommandTable", "Save &As..."),
     {}, noPicture, -1, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Save the active document with a new name"), QT_TRANSLATE_NOOP("CommandTable", "Save As")},
    {ID_FILE_EXPORT, "ID_FILE_EXPORT", file, false, QT_TRANSLATE_NOOP("CommandTable", "&Export ...."),
     {}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Writes the current track segment list to a plain text file"), nullptr},
    {ID_FILE_EXPORT_TABLE, "ID_FILE_EXPORT_TABLE", file, false, QT_TRANSLATE_NOOP("CommandTable", "Export &Table..."),
     {Qt::CTRL | Qt::SHIFT | Qt::Key_E}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Writes the collection's table to a CSV file"), nullptr},
    {ID_FILE_PRINT, "ID_FILE_PRINT", file, kSeparator, QT_TRANSLATE_NOOP("CommandTable", "&Print..."),
     {Qt::CTRL | Qt::Key_P}, printer, 8, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Print the active document"), QT_TRANSLATE_NOOP("CommandTable", "Print")},
    {ID_FILE_PRINT_PREVIEW, "ID_FILE_PRINT_PREVIEW", file, false, QT_TRANSLATE_NOOP("CommandTable", "Print Pre&view"),
     {}, noPicture, -1, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Display full pages"), QT_TRANSLATE_NOOP("CommandTable", "Print Preview")},
    {ID_FILE_PRINT_SETUP, "ID_FILE_PRINT_SETUP", file, false, QT_TRANSLATE_NOOP("CommandTable", "P&rint Setup..."),
     {}, noPicture, -1, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Change the printer and printing options"), QT_TRANSLATE_NOOP("CommandTable", "Print Setup")},
    {ID_FILE_MRU_FILE1, "ID_FILE_MRU_FILE1", file, kSeparator, QT_TRANSLATE_NOOP("CommandTable", "Recent File"),
     {}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Open this document"), nullptr},
    {ID_FILE_MRU_FILE1 + 1, "ID_FILE_MRU_FILE2", file, false, QT_TRANSLATE_NOOP("CommandTable", "Recent File"),
     {}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Open this document"), nullptr},
    {ID_FILE_MRU_FILE1 + 2, "ID_FILE_MRU_FILE3", file, false, QT_TRANSLATE_NOOP("CommandTable", "Recent File"),
     {}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Open this document"), nullptr},
    {ID_FILE_MRU_FILE1 + 3, "ID_FILE_MRU_FILE4", file, false, QT_TRANSLATE_NOOP("CommandTable", "Recent File"),
     {}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Open this document"), nullptr},
    {ID_APP_EXIT, "ID_APP_EXIT", file, kSeparator, QT_TRANSLATE_NOOP("CommandTable", "E&xit"),
     {Qt::CTRL | Qt::Key_Q}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Quit the application; prompts to save documents"), QT_TRANSLATE_NOOP("CommandTable", "Exit")},

    {ID_EDIT_SETELEVATION, "ID_EDIT_SETELEVATION", edit, false, QT_TRANSLATE_NOOP("CommandTable", "Set starting &elevation...."),
     {Qt::CTRL | Qt::Key_E}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Set the elevation for the first track segment"), QT_TRANSLATE_NOOP("CommandTable", "Set Elevation")},

    {ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR", view, false, QT_TRANSLATE_NOOP("CommandTable", "&Toolbar"),
     {}, noPicture, -1, false, kCheckable,
     QT_TRANSLATE_NOOP("CommandTable", "Show or hide the toolbar"), QT_TRANSLATE_NOOP("CommandTable", "Toggle ToolBar")},
    {ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR", view, false, QT_TRANSLATE_NOOP("CommandTable", "&Status Bar"),
     {}, noPicture, -1, false, kCheckable,
     QT_TRANSLATE_NOOP("CommandTable", "Show or hide the status bar"), QT_TRANSLATE_NOOP("CommandTable", "Toggle StatusBar")},
    {ID_VIEW_PROFILE, "ID_VIEW_PROFILE", view, false, QT_TRANSLATE_NOOP("CommandTable", "Elevation &Profile"),
     {}, noPicture, -1, false, kCheckable,
     QT_TRANSLATE_NOOP("CommandTable", "Show or hide the elevation profile"), nullptr},
    {ID_VIEW_COLLECTION, "ID_VIEW_COLLECTION", view, false, QT_TRANSLATE_NOOP("CommandTable", "&Collection"),
     {}, noPicture, -1, false, kCheckable,
     QT_TRANSLATE_NOOP("CommandTable", "Show or hide the collection"), QT_TRANSLATE_NOOP("CommandTable", "Toggle Collection")},

    {ID_HELP_MANUAL, "ID_HELP_MANUAL", help, false, QT_TRANSLATE_NOOP("CommandTable", "Korvane &Manual"),
     {Qt::Key_F1}, noPicture, -1, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Open the manual of the program in the web browser"), QT_TRANSLATE_NOOP("CommandTable", "Manual")},
    {ID_APP_ABOUT, "ID_APP_ABOUT", help, kSeparator, QT_TRANSLATE_NOOP("CommandTable", "&About Vyx Track Korvane..."),
     {}, question, 10, false, false,
     QT_TRANSLATE_NOOP("CommandTable", "Display program information, version number and copyright"), QT_TRANSLATE_NOOP("CommandTable", "About")},

    // The standard editing and pane commands: keys and buttons, but nothing to do here.
    {ID_EDIT_COPY, "ID_EDIT_COPY", noMenu, false, QT_TRANSLATE_NOOP("CommandTable", "&Copy"),
     {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}, copies, 5, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Copy the selection and put it on the Clipboard"), QT_TRANSLATE_NOOP("CommandTable", "Copy")},
    {ID_EDIT_CUT, "ID_EDIT_CUT", noMenu, false, QT_TRANSLATE_NOOP("CommandTable", "Cu&t"),
     {Qt::SHIFT | Qt::Key_Delete, Qt::CTRL | Qt::Key_X}, scissors, 4, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Cut the selection and put it on the Clipboard"), QT_TRANSLATE_NOOP("CommandTable", "Cut")},
    {ID_EDIT_PASTE, "ID_EDIT_PASTE", noMenu, false, QT_TRANSLATE_NOOP("CommandTable", "&Paste"),
     {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}, clipboard, 6, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Insert Clipboard contents"), QT_TRANSLATE_NOOP("CommandTable", "Paste")},
    {ID_EDIT_UNDO, "ID_EDIT_UNDO", noMenu, false, QT_TRANSLATE_NOOP("CommandTable", "&Undo"),
     {Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_Z}, noPicture, -1, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Undo the last action"), QT_TRANSLATE_NOOP("CommandTable", "Undo")},
    {ID_NEXT_PANE, "ID_NEXT_PANE", noMenu, false, QT_TRANSLATE_NOOP("CommandTable", "Next Pane"),
     {Qt::Key_F6}, noPicture, -1, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Switch to the next window pane"), QT_TRANSLATE_NOOP("CommandTable", "Next Pane")},
    {ID_PREV_PANE, "ID_PREV_PANE", noMenu, false, QT_TRANSLATE_NOOP("CommandTable", "Previous Pane"),
     {Qt::SHIFT | Qt::Key_F6}, noPicture, -1, kDisabled, false,
     QT_TRANSLATE_NOOP("CommandTable", "Switch back to the previous window pane"), QT_TRANSLATE_NOOP("CommandTable", "Previous Pane")},
};

constexpr MENU_ENTRY kMenus[] = {
    {file, QT_TRANSLATE_NOOP("CommandTable", "&File"), "menuFile"},
    {edit, QT_TRANSLATE_NOOP("CommandTable", "&Edit"), "menuEdit"},
    {view, QT_TRANSLATE_NOOP("CommandTable", "&View"), "menuView"},
    {help, QT_TRANSLATE_NOOP("CommandTable", "&Help"), "menuHelp"},
};
// clang-format on

} // namespace

// The span refers to static storage, so it and the row addresses stay valid while the program
// runs. Toolbar slots do not follow row order: cut, copy and paste are 4, 5 and 6 but stand near
// the end, and the untaken slots 3, 7 and 9 become separators.
std::span<const COMMAND_ENTRY> CommandTable() {
    return kCommands;
}

// Searches in row order and returns the first match, so a repeated identifier would hide the later
// row. The recent-file rows are found as ID_FILE_MRU_FILE1 plus 0 to 3. An identifier without a
// row gives null, which the caller must check before use.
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

QString CommandText(const char* pszText) {
    return QCoreApplication::translate("CommandTable", pszText);
}
