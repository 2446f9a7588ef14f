// Every text the core shows a person: the captions and the messages of the open sequence,
// the listing, the export, the starting elevation's check and the elevation profile. The front ends
// add only their own (the window's menus and dialogs, the lister's usage).
#pragma once

#include <cstdint>
#include <cstdio>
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
inline constexpr std::string_view kEmptyFile = "empty file";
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
// "FILE: will not write over a track design", as the window shows it.
inline std::string DesignNameText(std::string_view strFile) {
    return std::string(strFile) + ": " + std::string(kWillNotWriteOverDesign);
}
// Said after a refusal where a file another program moved onto the output while it was put
// in place could not stay under the output's name.
inline std::string KeptFileMovedText(std::string_view strNow) {
    return "what was moved there meanwhile is now " + std::string(strNow);
}
// The window's message where that happened: "Error creating output file: what was moved
// there meanwhile is now OUT".
inline std::string CreatingKeptFileMovedText(std::string_view strNow) {
    return std::string(kErrorCreatingOutputFile) + ": " + KeptFileMovedText(strNow);
}
// The message where the output is a pipe, a socket or a device.
inline constexpr std::string_view kCreatingNotRegularFileText =
    QT_TRANSLATE_NOOP("Messages", "Error creating output file: Not a regular file");

// "Cannot open FILE.\nREASON." and "Cannot read FILE.\nREASON.", the reason being the
// system's.
inline std::string CannotOpenText(std::string_view strFile, std::string_view strReason) {
    return "Cannot open " + std::string(strFile) + ".\n" + std::string(strReason) + ".";
}
inline std::string CannotReadText(std::string_view strFile, std::string_view strReason) {
    return "Cannot read " + std::string(strFile) + ".\n" + std::string(strReason) + ".";
}

// The export's file could not take the text still held back when it was closed.
inline std::string DiskFullText(std::string_view strFile) {
    return "Disk full while accessing " + std::string(strFile) + ".";
}

inline std::string ChecksumMismatchText(std::uint32_t dwExpected, std::uint32_t dwActual) {
    char szText[96];
    std::snprintf(szText, sizeof szText,
                  "Checksum calculation failed.\nExpected = 0x%08x\nActual = 0x%08x",
                  static_cast<unsigned>(dwExpected), static_cast<unsigned>(dwActual));
    return szText;
}

// The profile's note where it has nothing to draw.
inline constexpr std::string_view kProfileNoDesign =
    QT_TRANSLATE_NOOP("Messages", "No track design is open.");
inline constexpr std::string_view kProfileNoSegmentLines =
    QT_TRANSLATE_NOOP("Messages", "This design has no segment lines to draw.");
// The names in the profile's legend, each shown with its count of segments in brackets.
inline constexpr std::string_view kProfileStationLegend = QT_TRANSLATE_NOOP("Messages", "Station");
inline constexpr std::string_view kProfileChainLiftLegend =
    QT_TRANSLATE_NOOP("Messages", "Chain lift");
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

// The profile's summary: "Lowest 3 · Highest 40 · all within 1 to 61", or with "2 segments
// too high" and "1 segment too low" in place of the last part.
inline std::string ProfileSummaryText(int nLowest, int nHighest, int nTooHigh, int nTooLow,
                                      int nRangeLowest, int nRangeHighest) {
    const auto segments = [](int n, const char* pszWhat) {
        return std::to_string(n) + (n == 1 ? " segment " : " segments ") + pszWhat;
    };
    const std::string strDot = " \u00b7 ";
    std::string s =
        "Lowest " + std::to_string(nLowest) + strDot + "Highest " + std::to_string(nHighest);
    if (nTooHigh > 0)
        s += strDot + segments(nTooHigh, "too high");
    if (nTooLow > 0)
        s += strDot + segments(nTooLow, "too low");
    if (nTooHigh == 0 && nTooLow == 0)
        s += strDot + "all within " + std::to_string(nRangeLowest) + " to " +
             std::to_string(nRangeHighest);
    return s;
}

// The lister's own: "'70' is not an integer from 1 to 61".
inline std::string NotAnIntegerFromText(std::string_view strValue, int nLowest, int nHighest) {
    return "'" + std::string(strValue) + "' is not an integer from " + std::to_string(nLowest) +
           " to " + std::to_string(nHighest);
}

inline std::string IntegerRangeText(int nLowest, int nHighest) {
    return "Please enter an integer between " + std::to_string(nLowest) + " and " +
           std::to_string(nHighest) + ".";
}

// The texts above that carry numbers or names, each as %1, %2 ...: the window and the page
// translate such a text by its form, and the parts of the profile's summary (between its
// dots) each on its own.
inline constexpr std::string_view kNumberedTexts[] = {
    QT_TRANSLATE_NOOP("Messages", "Please enter an integer between %1 and %2."),
    QT_TRANSLATE_NOOP("Messages", "Lowest %1"),
    QT_TRANSLATE_NOOP("Messages", "Highest %1"),
    QT_TRANSLATE_NOOP("Messages", "%1 segment too high"),
    QT_TRANSLATE_NOOP("Messages", "%1 segments too high"),
    QT_TRANSLATE_NOOP("Messages", "%1 segment too low"),
    QT_TRANSLATE_NOOP("Messages", "%1 segments too low"),
    QT_TRANSLATE_NOOP("Messages", "all within %1 to %2"),
    QT_TRANSLATE_NOOP("Messages", "Station (%1)"),
    QT_TRANSLATE_NOOP("Messages", "Chain lift (%1)"),
    QT_TRANSLATE_NOOP("Messages", "Checksum calculation failed.\nExpected = %1\nActual = %2"),
    QT_TRANSLATE_NOOP("Messages", "Cannot open %1.\n%2."),
    QT_TRANSLATE_NOOP("Messages", "Cannot read %1.\n%2."),
    QT_TRANSLATE_NOOP("Messages", "what was moved there meanwhile is now %1"),
    QT_TRANSLATE_NOOP("Messages",
                      "Error creating output file: what was moved there meanwhile is now %1"),
    QT_TRANSLATE_NOOP("Messages", "%1: will not write over a track design"),
    QT_TRANSLATE_NOOP("Messages", "Disk full while accessing %1."),
};
