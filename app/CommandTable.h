// The program's commands, one row each: the identifier, the menu item, the keys, the
// toolbar picture and place, the status-bar prompt and tooltip, and whether the command can
// ever run. CMainFrame makes one QAction per row and builds its menus and toolbar from the
// rows; a new command is one more row here and, where it does something, one connect.
#pragma once

#include <QKeyCombination>
#include <QString>

#include <span>

// The menu bar's popups, in their order; noMenu for a command reached only by its keys.
enum class CommandMenu { noMenu, file, edit, view, help };

// The pictures of the toolbar strip, in the strip's order.
enum class ToolBarPicture {
    noPicture = -1,
    page,   // a new page
    folder, // an open folder
    disk,   // a floppy disk
    scissors,
    copies,    // two pages
    clipboard, // a page on a clipboard
    printer,
    question, // a question mark
};

struct COMMAND_ENTRY {
    int nID;
    const char* pszObjectName; // the action's object name; the button's adds "_BUTTON"
    CommandMenu menu;          // the popup that lists the item
    bool bSeparatorBefore;     // a separator comes before the item in its popup
    const char* pszText;       // the item's text, & before its mnemonic
    QKeyCombination keys[2];   // its accelerators; Qt::Key_unknown for none
    ToolBarPicture picture;
    int nToolBarSlot;      // its place on the toolbar, -1 for none; a place no row takes
                           // is a separator
    bool bAlwaysDisabled;  // the program only reads designs: this command never runs
    bool bCheckable;       // shows and hides a bar or panel, checked while it shows
    const char* pszPrompt; // shown in the status bar while the item or button is pointed at
    const char* pszTip;    // the button's tooltip; null where there is none
};

// Every command, each popup's items in menu order.
std::span<const COMMAND_ENTRY> CommandTable();
// The row of a command identifier, or null.
const COMMAND_ENTRY* FindCommand(int nID);

struct MENU_ENTRY {
    CommandMenu menu;
    const char* pszTitle;
    const char* pszObjectName;
};

// The menu bar's popups, in order.
std::span<const MENU_ENTRY> MenuTable();

// A text of the tables above (an item, a prompt, a tip, a popup's title) in the program's
// language.
QString CommandText(const char* pszText);
