// Export: the listing of the open design written into a text file that a person names.
// The one sequence behind the desktop program's File > Export and korvane-list -o.
#pragma once

#include "document/KorvaneDoc.h"
#include "platform/MessageBox.h"

#include <string>

// Every outcome but exported leaves a file that was there as it was (one written directly,
// a device or a FIFO, keeps what reached it) and no new file behind.
enum class ExportOutcome {
    exported,     // the whole listing is in the file
    refused,      // the path leads to the design itself; nothing was written into it
    cannotCreate, // the file could not be created, or not put in place
    writeFailed,  // writing failed while the listing was written
    closeFailed,  // the text still held back could not be written when the file was closed
};

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::exported;
    int nOsError = 0; // the system's reason, where it gave one
};

// Writes the export text of doc, from nStartElevation on, into the file at strPath: the
// design itself is refused under any name, then the file is created, filled and closed,
// and only a complete listing takes the place of a file that was there. When pMessages is
// given, each failure is reported there as the desktop program shows it; the result says
// what happened either way.
ExportResult ExportTrackList(CKorvaneDoc& doc, int nStartElevation, const std::string& strPath,
                             CMessageBox* pMessages);
