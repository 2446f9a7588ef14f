// The sequence every front end runs to open a track design file around Serialize.
#pragma once

#include "document/KorvaneDoc.h"

#include <string>

enum class OpenResult {
    opened,     // read to the end (a checksum mismatch included); the path name is set
    cannotOpen, // the file could not be opened at all; the document is as it was
    failed,     // reading failed; the document is empty and its file is forgotten
};

// Opens the file for reading only, empties the document and, unless the file is empty,
// reads it. Every failure is reported through the document's message box.
OpenResult OnOpenDocument(CKorvaneDoc& doc, const std::string& strPathName);
