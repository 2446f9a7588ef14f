#include "app/StringTable.h"

#include "app/Resource.h"

#include <QStringList>

#include <utility>

namespace {

struct STRING_ENTRY {
    int nID;
    const char* pszText;
};

// clang-format off
constexpr STRING_ENTRY kStrings[] = {
    {IDR_MAINFRAME, "Vyx Track Korvane\n\nVyxTra\nVyxTrack Definition Files (*.td4)\n.td4\n"
                    "VyxTrackKorvane.Document\nVyxTra Document"},
    {ID_EDIT_SETELEVATION, "Set the elevation for the first track segment\nSet Elevation"},
    {ID_FILE_EXPORT, "Writes the current track segment list to a plain text file"},
    {AFX_IDS_APP_TITLE, "Vyx Track Korvane"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PAGE_SETUP, "Change the printing options\nPage Setup"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_EDIT_CLEAR, "Erase the selection\nErase"},
    {ID_EDIT_CLEAR_ALL, "Erase everything\nErase All"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_FIND, "Find the specified text\nFind"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_REPEAT, "Repeat the last action\nRepeat"},
    {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_INDICATOR_REC, "REC"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
};
// clang-format on

std::pair<QString, QString> SplitAtLineFeed(const QString& strText) {
    const qsizetype n = strText.indexOf(QLatin1Char('\n'));
    if (n < 0)
        return {strText, QString()};
    return {strText.left(n), strText.mid(n + 1)};
}

} // namespace

QString LoadString(int nID) {
    // The sixteen recent-file entries share one prompt.
    if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_LAST)
        return QStringLiteral("Open this document");
    for (const STRING_ENTRY& entry : kStrings) {
        if (entry.nID == nID)
            return QString::fromUtf8(entry.pszText);
    }
    return QString();
}

QString CommandPrompt(int nID) {
    return SplitAtLineFeed(LoadString(nID)).first;
}

QString CommandTip(int nID) {
    return SplitAtLineFeed(LoadString(nID)).second;
}

QString GetDocString(DocStringIndex index) {
    const QStringList fields = LoadString(IDR_MAINFRAME).split(QLatin1Char('\n'));
    const auto n = static_cast<qsizetype>(index);
    return n < fields.size() ? fields[n] : QString();
}
