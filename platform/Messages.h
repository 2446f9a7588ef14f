// Every text the core shows a person: the captions and the messages of the open sequence,
// the listing, the export, the starting elevation's check and the elevation profile. The front ends
// add only their own (the window's menus and dialogs, the lister's usage).
#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Marks a text that the desktop program and the page show in the reader's language; the core
// itself always uses it as written. The same definition as Qt's, so either may come first.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

// The application's name: the caption of the program's own failures and of the export's.
inline constexpr std::string_view kAppTitle = "Vyx Track Korvane";
// The caption of the one message that is no failure: after a checksum mismatch the design
// is still read and listed.
inline constexpr std::string_view kChecksumCaption =
    QT_TRANSLATE_NOOP("Messages", "Debug Message (non-fatal error)");
// What stays on the screen beside a design whose checksum did not match, after its message.
inline constexpr std::string_view kChecksumNote =
    QT_TRANSLATE_NOOP("Messages", "Checksum mismatch: this design may be damaged or altered.");
// The caption of the listing's own messages.
inline constexpr std::string_view kListingCaption = "Track Korvane";

inline constexpr std::string_view kUnexpectedFileFormat =
    QT_TRANSLATE_NOOP("Messages", "Unexpected file format.");
inline constexpr std::string_view kFailedToOpenDocument =
    QT_TRANSLATE_NOOP("Messages", "Failed to open document.");
// Why the lister refuses a file of length 0, which the window opens as an empty document.
inline constexpr std::string_view kEmptyFile = QT_TRANSLATE_NOOP("Messages", "empty file");
inline constexpr std::string_view kErrorCreatingOutputFile =
    QT_TRANSLATE_NOOP("Messages", "Error creating output file");
inline constexpr std::string_view kErrorWritingOutputFile =
    QT_TRANSLATE_NOOP("Messages", "Error writing output file");
inline constexpr std::string_view kListingOutOfMemory =
    QT_TRANSLATE_NOOP("Messages", "The track list could not be shown: there is not enough memory.");
inline constexpr std::string_view kPleaseEnterAnInteger =
    QT_TRANSLATE_NOOP("Messages", "Please enter an integer.");
// The reason given for a pipe, a socket or a device, which has no length to read by.
inline constexpr std::string_view kNotRegularFileText =
    QT_TRANSLATE_NOOP("Messages", "Not a regular file");
// Why Windows refuses an output's name, given as the system's own reasons are.
inline constexpr std::string_view kNameEndsInDotOrSpaceText =
    "a name that ends in a dot or a space, which Windows would drop";
inline constexpr std::string_view kNameHoldsColonText =
    "a name with a colon, which Windows takes for a stream of a file";

// Why an output is refused whose name, or the name of the file it leads to, ends in ".td4".
inline constexpr std::string_view kWillNotWriteOverDesign =
    QT_TRANSLATE_NOOP("Messages", "will not write over a track design");
// The message where the output is a pipe, a socket or a device.
inline constexpr std::string_view kCreatingNotRegularFileText =
    QT_TRANSLATE_NOOP("Messages", "Error creating output file: Not a regular file");

// The profile's note where it has nothing to draw.
inline constexpr std::string_view kProfileNoDesign =
    QT_TRANSLATE_NOOP("Messages", "No track design is open.");
inline constexpr std::string_view kProfileNoSegmentLines =
    QT_TRANSLATE_NOOP("Messages", "This design has no segment lines to draw.");
// The titles of the profile's two axes, where a picture shows them.
inline constexpr std::string_view kProfileElevationAxis =
    QT_TRANSLATE_NOOP("Messages", "Elevation");
inline constexpr std::string_view kProfileSegmentAxis = QT_TRANSLATE_NOOP("Messages", "Segment");

// A design's figures in words, as the window and the page label them.
inline constexpr std::string_view kFigureLinesLabel = QT_TRANSLATE_NOOP("Messages", "Lines");
inline constexpr std::string_view kFigureLowestLabel = QT_TRANSLATE_NOOP("Messages", "Lowest");
inline constexpr std::string_view kFigureHighestLabel = QT_TRANSLATE_NOOP("Messages", "Highest");
inline constexpr std::string_view kFigureAboveStartLabel =
    QT_TRANSLATE_NOOP("Messages", "Above start");
inline constexpr std::string_view kFigureBelowStartLabel =
    QT_TRANSLATE_NOOP("Messages", "Below start");
inline constexpr std::string_view kFigureClimbLabel = QT_TRANSLATE_NOOP("Messages", "Climb");
inline constexpr std::string_view kFigureDescentLabel = QT_TRANSLATE_NOOP("Messages", "Descent");
inline constexpr std::string_view kFigureDropsLabel = QT_TRANSLATE_NOOP("Messages", "Drops");
inline constexpr std::string_view kFigureLargestDropLabel =
    QT_TRANSLATE_NOOP("Messages", "Largest drop");
inline constexpr std::string_view kFigureEndsAtStartLabel =
    QT_TRANSLATE_NOOP("Messages", "Ends at start");
inline constexpr std::string_view kFigureTooHighLabel =
    QT_TRANSLATE_NOOP("Messages", "Segments too high");
inline constexpr std::string_view kFigureTooLowLabel =
    QT_TRANSLATE_NOOP("Messages", "Segments too low");
inline constexpr std::string_view kFigureStationLabel =
    QT_TRANSLATE_NOOP("Messages", "Station segments");
inline constexpr std::string_view kFigureChainLiftLabel =
    QT_TRANSLATE_NOOP("Messages", "Chain lift segments");
inline constexpr std::string_view kFigureBrakeLabel =
    QT_TRANSLATE_NOOP("Messages", "Brake segments");
inline constexpr std::string_view kFigureBoosterLabel =
    QT_TRANSLATE_NOOP("Messages", "Booster segments");
// A yes-or-no figure's value as the page shows it.
inline constexpr std::string_view kFigureYes = QT_TRANSLATE_NOOP("Messages", "yes");
inline constexpr std::string_view kFigureNo = QT_TRANSLATE_NOOP("Messages", "no");

// The form of every message, by its MessageId. The forms with arguments are written here
// alone; the others are the texts above, which the core also uses as they are.
struct MESSAGE_FORM {
    MessageId id;
    std::string_view form;
};
inline constexpr MESSAGE_FORM kMessageForms[] = {
    {MessageId::none, ""},
    {MessageId::text, "%1"},
    {MessageId::checksumMismatch,
     QT_TRANSLATE_NOOP("Messages", "Checksum calculation failed.\nExpected = %1\nActual = %2")},
    {MessageId::checksumNote, kChecksumNote},
    {MessageId::unexpectedFileFormat, kUnexpectedFileFormat},
    {MessageId::failedToOpenDocument, kFailedToOpenDocument},
    {MessageId::emptyFile, kEmptyFile},
    {MessageId::cannotOpen, QT_TRANSLATE_NOOP("Messages", "Cannot open %1.\n%2.")},
    {MessageId::cannotRead, QT_TRANSLATE_NOOP("Messages", "Cannot read %1.\n%2.")},
    {MessageId::errorCreatingOutputFile, kErrorCreatingOutputFile},
    {MessageId::errorWritingOutputFile, kErrorWritingOutputFile},
    {MessageId::listingOutOfMemory, kListingOutOfMemory},
    {MessageId::pleaseEnterAnInteger, kPleaseEnterAnInteger},
    {MessageId::integerRange,
     QT_TRANSLATE_NOOP("Messages", "Please enter an integer between %1 and %2.")},
    {MessageId::notAnIntegerFrom,
     QT_TRANSLATE_NOOP("Messages", "'%1' is not an integer from %2 to %3")},
    {MessageId::notRegularFile, kNotRegularFileText},
    {MessageId::willNotWriteOverDesign, kWillNotWriteOverDesign},
    {MessageId::designName,
     QT_TRANSLATE_NOOP("Messages", "%1: will not write over a track design")},
    {MessageId::keptFileMoved,
     QT_TRANSLATE_NOOP("Messages", "what was moved there meanwhile is now %1")},
    {MessageId::creatingKeptFileMoved,
     QT_TRANSLATE_NOOP("Messages",
                       "Error creating output file: what was moved there meanwhile is now %1")},
    {MessageId::creatingNotRegularFile, kCreatingNotRegularFileText},
    {MessageId::diskFull, QT_TRANSLATE_NOOP("Messages", "Disk full while accessing %1.")},
    // The count of the design's segments above the screen's list; the export file has no
    // such line.
    {MessageId::segmentsLabel, QT_TRANSLATE_NOOP("Messages", "Track segments (%1 total):")},
    {MessageId::profileNoDesign, kProfileNoDesign},
    {MessageId::profileNoSegmentLines, kProfileNoSegmentLines},
    // The names in the profile's legend, each with its count of segments.
    {MessageId::stationLegend, QT_TRANSLATE_NOOP("Messages", "Station (%1)")},
    {MessageId::chainLiftLegend, QT_TRANSLATE_NOOP("Messages", "Chain lift (%1)")},
    {MessageId::elevationAxis, kProfileElevationAxis},
    {MessageId::segmentAxis, kProfileSegmentAxis},
    // The parts of the profile's summary, which stand between " \u00b7 ".
    {MessageId::summaryLowest, QT_TRANSLATE_NOOP("Messages", "Lowest %1")},
    {MessageId::summaryHighest, QT_TRANSLATE_NOOP("Messages", "Highest %1")},
    {MessageId::summaryTooHighOne, QT_TRANSLATE_NOOP("Messages", "%1 segment too high")},
    {MessageId::summaryTooHighMany, QT_TRANSLATE_NOOP("Messages", "%1 segments too high")},
    {MessageId::summaryTooLowOne, QT_TRANSLATE_NOOP("Messages", "%1 segment too low")},
    {MessageId::summaryTooLowMany, QT_TRANSLATE_NOOP("Messages", "%1 segments too low")},
    {MessageId::summaryAllWithin, QT_TRANSLATE_NOOP("Messages", "all within %1 to %2")},
};

constexpr bool FormsInIdOrder() {
    std::size_t i = 0;
    for (const MESSAGE_FORM& entry : kMessageForms) {
        if (static_cast<std::size_t>(entry.id) != i++)
            return false;
    }
    return i == static_cast<std::size_t>(MessageId::count);
}
static_assert(FormsInIdOrder(), "kMessageForms holds every MessageId once, in its order");

// What stands between the parts of the profile's summary.
inline constexpr std::string_view kSummarySeparator = " \u00b7 ";

// "Cannot open FILE.\nREASON." and "Cannot read FILE.\nREASON.", the reason being the
// system's.
inline CMessage CannotOpenMessage(std::string_view strFile, std::string_view strReason) {
    return {MessageId::cannotOpen, {strFile, strReason}};
}
inline CMessage CannotReadMessage(std::string_view strFile, std::string_view strReason) {
    return {MessageId::cannotRead, {strFile, strReason}};
}

// The checksums as the message gives them: "0x0001a67c".
std::string ChecksumText(std::uint32_t dwChecksum);
inline CMessage ChecksumMismatchMessage(std::uint32_t dwExpected, std::uint32_t dwActual) {
    return {MessageId::checksumMismatch, {ChecksumText(dwExpected), ChecksumText(dwActual)}};
}

// The parts of the profile's summary: "Lowest 3", "Highest 40", then "all within 1 to 61",
// or "2 segments too high" and "1 segment too low" in its place.
std::vector<CMessage> ProfileSummaryMessages(int nLowest, int nHighest, int nTooHigh, int nTooLow,
                                             int nRangeLowest, int nRangeHighest);
// The parts joined: "Lowest 3 \u00b7 Highest 40 \u00b7 all within 1 to 61" in English, or
// each part in the words fnText gives it.
std::string JoinSummary(const std::vector<CMessage>& parts,
                        const std::function<std::string(const CMessage&)>& fnText = MessageText);
