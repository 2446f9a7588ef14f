// The program's string table: the document string, the command prompts and tooltips, and
// the status-bar texts.
#pragma once

#include <QString>

// The text of a string identifier; empty when there is none.
QString LoadString(int nID);

// A command's status-bar prompt: its string up to the line feed.
QString CommandPrompt(int nID);
// A command's tooltip: its string after the line feed; empty when it has none.
QString CommandTip(int nID);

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
