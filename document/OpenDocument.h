// The sequence every front end runs to open a track design file around Serialize, and what
// it came to: one outcome with a stable code for scripts and one text for people.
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

// What an open came to, in more detail than OpenResult.
enum class OpenStatus {
    opened,           // read to the end
    checksumMismatch, // read to the end, but the trailer is not the checksum of the data
    empty,            // a file of length 0: the empty document, with the path name set
    cannotOpen,       // not opened at all: missing, not allowed, or not a regular file
    notADesign,       // the data ran out before the design did
    tooLarge,         // the image would pass the document's cap, or memory ran out
    readError,        // the system failed a read
};

struct OPEN_OUTCOME {
    OpenStatus status = OpenStatus::opened;
    int nOsError = 0;                   // the system's reason for cannotOpen and readError
    std::uint32_t dwStoredChecksum = 0; // both checksums once the trailer was read
    std::uint32_t dwComputedChecksum = 0;

    // Whether the document now holds what the file holds (an empty file included).
    bool IsOpened() const {
        return status == OpenStatus::opened || status == OpenStatus::checksumMismatch ||
               status == OpenStatus::empty;
    }
    // Whether a design was read: a file of length 0 holds none, which the lister and its
    // table report as a failure where the window shows an empty document.
    bool HasDesign() const {
        return status == OpenStatus::opened || status == OpenStatus::checksumMismatch;
    }
};

// The stable name of a failure for scripts: "cannot-open", "unexpected-format",
// "too-large", "read-error" or "empty"; empty for a design that was read.
std::string_view OutcomeCode(OpenStatus status);

// The message a person is shown for the outcome, strFile being the file's name as the front
// end writes it in a message: "Unexpected file format.", "Cannot open FILE.\nREASON." and the
// rest; the checksum message for a mismatch; no message for an open that went well.
CMessage OutcomeMessage(const OPEN_OUTCOME& outcome, std::string_view strFile);
// Its English, and the same on one line (its line feeds as spaces), what scripts get in
// "error".
inline std::string OutcomeText(const OPEN_OUTCOME& outcome, std::string_view strFile) {
    return MessageText(OutcomeMessage(outcome, strFile));
}
inline std::string OutcomeLine(const OPEN_OUTCOME& outcome, std::string_view strFile) {
    return MessageLine(OutcomeMessage(outcome, strFile));
}

// For a program that needs a design rather than a document (the lister, the thumbnailer):
// whether the open read one. A file of length 0 opens as the empty document and holds none:
// it is reported through doc's message box as the failure it is here.
bool RequireDesign(CKorvaneDoc& doc, const OPEN_OUTCOME& outcome, std::string_view strFile);

// Opens the file for reading only, empties the document and, unless the file is empty,
// reads it. Every failure is reported through the document's message box with its
// OutcomeMessage; an empty file is no failure here.
OPEN_OUTCOME OpenDocumentFile(CKorvaneDoc& doc, const std::string& strPathName);

// The same for a design held in memory, as a file of those nSize bytes would read; its path
// name is strPathName. The bytes are read during the call only. A design longer than any
// whose image fits under the cap fails as such a file does, without being decoded.
OPEN_OUTCOME OpenMemory(CKorvaneDoc& doc, const std::string& strPathName, const std::uint8_t* pData,
                        std::size_t nSize);

// The same for a design on standard input, held in memory under the cap a file's image has;
// its path name is "-". Input longer than any design whose image fits under the cap fails
// as such a file does.
OPEN_OUTCOME OpenStandardInput(CKorvaneDoc& doc);

// What the sequence leaves the document as, for an outcome.
OpenResult ResultOf(const OPEN_OUTCOME& outcome);

inline OpenResult OnOpenDocument(CKorvaneDoc& doc, const std::string& strPathName) {
    return ResultOf(OpenDocumentFile(doc, strPathName));
}
inline OpenResult OnOpenMemory(CKorvaneDoc& doc, const std::string& strPathName,
                               const std::uint8_t* pData, std::size_t nSize) {
    return ResultOf(OpenMemory(doc, strPathName, pData, nSize));
}
inline OpenResult OnOpenStandardInput(CKorvaneDoc& doc) {
    return ResultOf(OpenStandardInput(doc));
}

// The name standard input goes by, as a FILE argument and in the Filename line.
inline constexpr std::string_view kStandardInputName = "-";
