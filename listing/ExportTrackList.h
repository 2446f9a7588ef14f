// Export: the listing of the open design written into a text file that a person names.
// The one sequence behind the desktop program's File > Export and korvane-list -o.
#pragma once

#include "document/KorvaneDoc.h"
#include "listing/TrackListing.h"
#include "platform/MessageBox.h"

#include <cerrno>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// Every outcome but exported leaves a file that was there as it was (one written directly,
// a device or a FIFO, keeps what reached it) and no new file behind.
enum class ExportOutcome {
    exported,     // the whole listing is in the file
    refused,      // the path leads to the design itself; nothing was written into it
    designName,   // the path, or the file it leads to, is named as a design; nothing written
    notAFile,     // the path is a FIFO, a socket or a block device; nothing was written
    cannotCreate, // the file could not be created, or not put in place
    writeFailed,  // writing failed while the listing was written
    closeFailed,  // the text still held back could not be written when the file was closed
};

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::exported;
    int nOsError = 0; // the system's reason, where it gave one
    // Refused after another program moved a file onto the path while the export was put in
    // place, which could not stay under that name: where it is now.
    std::string strKeptFileMovedTo;
};

// Writes the export text of doc, from nStartElevation on, into the file at strPath: the
// design itself is refused under any name, and so is any name that ends in ".td4" in any
// case (or leads to a file named so); then the file is created, filled and closed,
// and only a complete listing takes the place of a file that was there. When pMessages is
// given, each failure is reported there as the desktop program shows it; the result says
// what happened either way.
ExportResult ExportTrackList(CKorvaneDoc& doc, int nStartElevation, const std::string& strPath,
                             CMessageBox* pMessages);

// Fills the new file with an export's content, reporting its own failures if it reports
// any; the system's reason for a failed write goes into nOsError.
using ExportContent = std::function<FillResult(CStdioFile& file, int& nOsError)>;

// Runs write, which makes its text whole before it writes it, as an export's content: a
// failed write and a lack of memory end it with the system's reason in nOsError.
template <typename Write> FillResult WriteWhole(int& nOsError, const Write& write) {
    try {
        write();
    } catch (const CFileException& e) {
        nOsError = e.m_lOsError;
        return FillResult::writeFailed;
    } catch (const std::bad_alloc&) {
        nOsError = ENOMEM;
        return FillResult::outOfMemory;
    }
    return FillResult::filled;
}

struct EXPORT_OPTIONS {
    unsigned nType = 0;              // CStdioFile::typeBinary keeps "\n" as it is
    std::vector<FILE_IDENTITY> keep; // more files the export may not land on, besides doc's
    // An empty file at the path is filled where it stands (CSaveFile::Open), for a program
    // that made it and reads it through its own descriptor.
    bool bFillEmptyFile = false;
};

// The same sequence for any content: the design (and every file of options.keep) refused
// under any name, as is any design's name, then the file created, filled by content and closed, and
// only a complete content takes the place of a file that was there. Failures of the file itself are
// reported through pMessages when it is given, as for the listing.
ExportResult ExportToFile(CKorvaneDoc& doc, const std::string& strPath,
                          const ExportContent& content, const EXPORT_OPTIONS& options,
                          CMessageBox* pMessages);

// What went wrong with the file, for a line on a terminal: "Error creating output file: "
// or "Error writing output file: " and the system's reason, or strRefusal for a file that
// leads to the design. A design's name is refused with strDesignNameRefusal after the same
// start, or where that is empty with "will not write over a track design" alone. Empty
// when the content was exported.
std::string ExportFailureText(const ExportResult& result, std::string_view strRefusal,
                              std::string_view strDesignNameRefusal = {});
