// Designs as rows of one table for spreadsheets: the header fields and the figures of each
// design, one row per file, in the CSV that spreadsheets read (fields separated by commas,
// quoted where they hold a comma, a quote or a line break, CR LF after every row, UTF-8).
// korvane-list --format=csv, the window's table export and the page all write these bytes.
#pragma once

#include "document/KorvaneDoc.h"
#include "document/OpenDocument.h"
#include "listing/TrackListing.h"
#include "profile/ElevationProfile.h"

#include <string>
#include <string_view>

// The first row, CR LF included: the design's own fields, its figures under their keys in
// their one order, then the error and its code.
std::string_view DesignCsvHeader();

// The row of an opened design listed from nStartElevation, CR LF included, appended to out.
// strFile is the name the design was asked for by; "name" is the file name of the
// document's path. The figures stay empty for a design without segment lines. Raises
// std::bad_alloc when memory runs out; out then holds what it held before.
void AppendDesignCsvRow(std::string& out, const CKorvaneDoc& doc, int nStartElevation,
                        std::string_view strFile);
// The same row from doc's names and figures already made (pFigures null for a design without
// segment lines).
void AppendDesignCsvRow(std::string& out, const CKorvaneDoc& doc, int nStartElevation,
                        std::string_view strFile, const HEADER_NAMES& names,
                        const PROFILE_FIGURES* pFigures);

// The row of a file that could not be listed: its name, the message and the code of what
// went wrong, every other field empty.
void AppendDesignCsvErrorRow(std::string& out, std::string_view strFile,
                             std::string_view strMessage, std::string_view strCode);

// The row of strFile after an open of it into doc that came to outcome: the design's row
// when a design was read, otherwise the error row with OutcomeLine (the name in it as doc's
// message box writes names in its messages) and the outcome's code. A file of length 0
// holds no design: its row says "empty file".
void AppendOutcomeCsvRow(std::string& out, const CKorvaneDoc& doc, const OPEN_OUTCOME& outcome,
                         int nStartElevation, std::string_view strFile);

// strText as one CSV field, appended to out: as it is, or in double quotes with its quotes
// doubled where it holds a comma, a quote, a line feed or a carriage return. Each byte that is
// not part of a UTF-8 character becomes U+FFFD.
void AppendCsvField(std::string& out, std::string_view strText);
