// The sequence every front end runs to open a track design file around Serialize.
#pragma once

#include "document/KorvaneDoc.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class OpenResult {
    opened,     // read to the end (a checksum mismatch included); the path name is set
    cannotOpen, // the file could not be opened at all; the document is as it was
    failed,     // reading failed; the document is empty and its file is forgotten
};

// Opens the file for reading only, empties the document and, unless the file is empty,
// reads it. Every failure is reported through the document's message box.
OpenResult OnOpenDocument(CKorvaneDoc& doc, const std::string& strPathName);

// The same for a design held in memory, as a file of those nSize bytes would read; its path
// name is strPathName. The bytes are read during the call only. A design longer than any
// whose image fits under the cap fails as such a file does, without being decoded.
OpenResult OnOpenMemory(CKorvaneDoc& doc, const std::string& strPathName, const std::uint8_t* pData,
                        std::size_t nSize);

// The same for a design on standard input, held in memory under the cap a file's image has;
// its path name is "-". Input longer than any design whose image fits under the cap fails
// as such a file does.
OpenResult OnOpenStandardInput(CKorvaneDoc& doc);

// The name standard input goes by, as a FILE argument and in the Filename line.
inline constexpr std::string_view kStandardInputName = "-";
