// The program's string table: the document string, the application's title and the
// status-bar texts. The commands' prompts and tooltips are in the command table.
#pragma once

#include <QString>

// The text of a string identifier; empty when there is none.
QString LoadString(int nID);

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
