// A design as one JSON object on one line: what the listing shows, as data, for scripts
// (korvane-list --format=json) and the web page. The lines come from the listing's own walk
// and the summary from the profile, so the object says what the text and the picture say.
#pragma once

#include "document/KorvaneDoc.h"
#include "listing/TrackListing.h"

#include <functional>
#include <string>
#include <string_view>

// Takes the object's text in pieces, in order; may raise CFileException.
using JsonWriter = std::function<void(std::string_view)>;

// Writes the object of doc listed from nStartElevation; strFile is the name the design was
// asked for by, which "file" holds. The object ends with "}", without a line end. A write
// that fails ends it early (writeFailed, the system's reason in *pnOsError); so does a lack
// of memory (outOfMemory). Nothing is reported through the document's message box.
FillResult WriteDesignJson(CKorvaneDoc& doc, int nStartElevation, std::string_view strFile,
                           const JsonWriter& write, int* pnOsError = nullptr);

// The same object as one string. Raises std::bad_alloc when memory runs out.
std::string DesignJson(CKorvaneDoc& doc, int nStartElevation, std::string_view strFile);

// The object of a file that could not be listed:
// {"file": strFile, "error": strMessage, "code": strCode}.
std::string DesignErrorJson(std::string_view strFile, std::string_view strMessage,
                            std::string_view strCode);

// strText as a JSON string, quotes included, appended to out. Each byte that is not part of
// a UTF-8 character becomes U+FFFD; control characters, '"' and '\' are escaped.
void AppendJsonString(std::string& out, std::string_view strText);
