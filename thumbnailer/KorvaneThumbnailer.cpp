// korvane-thumbnailer: a track design's elevation profile as a PNG picture, as file managers
// ask a thumbnailer for one. It needs no display and writes nothing but OUTPUT: the picture
// is drawn into an image in memory, never through a window system, and no font is read.
#include "ConsoleMessageBox.h"
#include "KorvaneVersion.h"

#include "bridge/PngImage.h"
#include "document/KorvaneDoc.h"
#include "document/OpenDocument.h"
#include "listing/ExportTrackList.h"
#include "listing/StartElevation.h"
#include "profile/ElevationProfile.h"
#include "thumbnailer/ProfileThumbnail.h"

#include <QString>

#include <charconv>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

const std::string_view kProgramName = "korvane-thumbnailer";

namespace {

constexpr int kExitDrawn = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr int kDefaultSize = 256;

constexpr std::string_view kUsage = "Usage: korvane-thumbnailer [-s SIZE] INPUT OUTPUT\n";

constexpr std::string_view kHelp =
    "Writes a PNG picture of the elevation profile of the track design INPUT (.td4) into\n"
    "OUTPUT, for file managers: the track from starting elevation 1, the allowed elevations\n"
    "1 to 61 shaded, the track red where it leaves them, and strips below for the station\n"
    "pieces and the chain lifts.\n"
    "\n"
    "  -s, --size SIZE  the picture's width in pixels, 32 to 4096 (default 256); its height\n"
    "                   is three quarters of that\n"
    "  -h, --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "\n"
    "OUTPUT appears only once the picture is complete; an empty OUTPUT that a thumbnail\n"
    "service made is filled where it stands, and is left empty where that fails. Messages\n"
    "go to standard error as 'korvane-thumbnailer: FILE: message'. Exit status: 0 when the\n"
    "picture was written, 1 when INPUT could not be read or OUTPUT not written, 2 for a\n"
    "usage error.\n";

struct Options {
    int nSize = kDefaultSize;
    std::string strInput;
    std::string strOutput;
};

enum class Command { draw, help, version, usageError };

Command UsageError(std::string_view text) {
    PrintMessage(text);
    std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
    std::fputs("Try 'korvane-thumbnailer --help' for more information.\n", stderr);
    return Command::usageError;
}

Command TakeSize(std::string_view value, Options& options) {
    int nSize = 0;
    const auto [pEnd, error] = std::from_chars(value.data(), value.data() + value.size(), nSize);
    if (error != std::errc() || pEnd != value.data() + value.size() || nSize < kMinThumbnailSize ||
        nSize > kMaxThumbnailSize)
        return UsageError("'" + EscapeControls(value) + "' is not a size from " +
                          std::to_string(kMinThumbnailSize) + " to " +
                          std::to_string(kMaxThumbnailSize));
    options.nSize = nSize;
    return Command::draw;
}

// "-s N", "-sN", "--size N" and "--size=N", before, between or after the two files; "--"
// ends the options.
Command ParseCommandLine(int argc, char** argv, Options& options) {
    std::vector<std::string> files;
    bool bOptionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (bOptionsEnded || arg.size() < 2 || arg[0] != '-') {
            files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            bOptionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            return Command::help;
        } else if (arg == "--version") {
            return Command::version;
        } else if (arg == "-s" || arg == "--size") {
            if (i + 1 == argc)
                return UsageError("option '" + std::string(arg) + "' needs a value");
            if (TakeSize(argv[++i], options) == Command::usageError)
                return Command::usageError;
        } else if (arg.starts_with("--size=") || arg.starts_with("-s")) {
            const std::string_view value = arg.substr(arg.starts_with("--") ? 7 : 2);
            if (TakeSize(value, options) == Command::usageError)
                return Command::usageError;
        } else {
            return UsageError("unknown option '" + EscapeControls(arg) + "'");
        }
    }
    if (files.size() != 2)
        return UsageError(files.size() < 2 ? "INPUT and OUTPUT are needed"
                                           : "only INPUT and OUTPUT are taken");
    options.strInput = files[0];
    options.strOutput = files[1];
    return Command::draw;
}

int DrawThumbnail(const Options& options) {
    CConsoleMessageBox messages(options.strInput);
    CKorvaneDoc doc(messages);
    if (!RequireDesign(doc, OpenDocumentFile(doc, options.strInput), options.strInput))
        return kExitFailed;

    std::string png;
    QString strError;
    bool bEncoded = false;
    try {
        bEncoded =
            EncodePng(ProfileThumbnail(CElevationProfile(doc, kLowestElevation), options.nSize),
                      png, strError);
    } catch (const std::bad_alloc&) {
        bEncoded = false;
    }
    // What fails here is memory: for the picture, or for the profile of the longest design.
    if (!bEncoded) {
        PrintMessage(options.strInput, kFailedToOpenDocument);
        return kExitFailed;
    }

    EXPORT_OPTIONS exportOptions;
    exportOptions.nType = CStdioFile::typeBinary;
    // A thumbnail service that made OUTPUT empty and reads it through its own descriptor
    // finds the picture there.
    exportOptions.bFillEmptyFile = true;
    const ExportContent content = [&png](CStdioFile& file, int& nOsError) {
        try {
            file.WriteString(png);
        } catch (const CFileException& e) {
            nOsError = e.m_lOsError;
            return FillResult::writeFailed;
        }
        return FillResult::filled;
    };
    const ExportResult result =
        ExportToFile(doc, options.strOutput, content, exportOptions, nullptr);
    if (result.outcome != ExportOutcome::exported) {
        PrintMessage(options.strOutput, ExportFailureText(result, kNeverADesign, kNeverADesign));
        return kExitFailed;
    }
    return kExitDrawn;
}

int PrintText(std::string_view text) {
    return PrintToStandardOutput(text) ? kExitDrawn : kExitFailed;
}

} // namespace

int main(int argc, char** argv) {
    try {
        Options options;
        switch (ParseCommandLine(argc, argv, options)) {
        case Command::help:
            return PrintText(std::string(kUsage) + std::string(kHelp));
        case Command::version:
            return PrintText(std::string(kAppTitle) + " " KORVANE_VERSION_TEXT "\n");
        case Command::usageError:
            return kExitUsage;
        case Command::draw:
            break;
        }
        return DrawThumbnail(options);
    } catch (const std::exception& e) {
        PrintMessage(e.what());
        return kExitFailed;
    }
}
