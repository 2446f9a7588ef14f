// korvane-list: writes the export text of track design files, on standard output with
// "\n" line ends, or for one file into an output file with the same CR LF bytes as the
// desktop program's Export.
#include "ConsoleMessageBox.h"
#include "KorvaneVersion.h"

#include "document/KorvaneDoc.h"
#include "document/OpenDocument.h"
#include "listing/ExportTrackList.h"
#include "listing/StartElevation.h"
#include "listing/TrackListing.h"
#include "platform/File.h"
#include "platform/FileIdentity.h"
#include "platform/StdioFile.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int kExitListed = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Why OUT or standard output is refused: it is the very file being listed.
constexpr std::string_view kInputIsOutput = "input file is output file";

constexpr std::string_view kUsage =
    "Usage: korvane-list [-e N | --start-elevation N] [-o OUT | --output OUT] FILE...\n";

constexpr std::string_view kHelp =
    "Writes the track listing of each track design FILE (.td4): its ride type, vehicle type\n"
    "and operating mode, then one numbered line per segment or run of like segments, with\n"
    "the elevations at which it starts and ends.\n"
    "\n"
    "  -e, --start-elevation N  elevation of the first segment, 1 to 61 (default 1)\n"
    "  -o, --output OUT         write the listing of the one FILE into OUT, with CR LF line\n"
    "                           ends as the desktop program's Export writes it\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "Listings go to standard output, one empty line between two files. Messages go to\n"
    "standard error as 'korvane-list: FILE: message'.\n"
    "Exit status: 0 when every FILE was listed (a checksum mismatch included), 1 when a\n"
    "FILE could not be read or its listing not written, 2 for a usage error.\n";

struct Options {
    int nStartElevation = kLowestElevation;
    std::optional<std::string> strOutput;
    std::vector<std::string> files;
};

enum class Command { list, help, version, usageError };

// A usage error: its message, the usage line and a pointer to --help.
Command UsageError(std::string_view text) {
    PrintMessage(text);
    std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
    std::fputs("Try 'korvane-list --help' for more information.\n", stderr);
    return Command::usageError;
}

// Options may stand before, between or after the files; "--" ends them, so that a file
// whose name begins with "-" can be named. A lone "-" is a file name.
Command ParseCommandLine(int argc, char** argv, Options& options) {
    bool bOptionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (bOptionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.files.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help")
            return Command::help;
        if (arg == "--version")
            return Command::version;

        // The options that take a value: "-e N", "-eN", "--start-elevation N" and
        // "--start-elevation=N"; the same for -o and --output.
        char chOption = 0;
        std::optional<std::string_view> value;
        for (auto [chShort, longName] : {std::pair{'e', std::string_view("--start-elevation")},
                                         std::pair{'o', std::string_view("--output")}}) {
            if (arg == longName || (arg.size() == 2 && arg[1] == chShort)) {
                chOption = chShort;
            } else if (arg.starts_with(longName) && arg[longName.size()] == '=') {
                chOption = chShort;
                value = arg.substr(longName.size() + 1);
            } else if (arg[1] == chShort) {
                chOption = chShort;
                value = arg.substr(2);
            }
            if (chOption)
                break;
        }
        if (!chOption)
            return UsageError("unknown option '" + EscapeControls(arg) + "'");
        if (!value) {
            if (i + 1 == argc)
                return UsageError("option '" + EscapeControls(arg) + "' needs a value");
            value = argv[++i];
        }
        if (chOption == 'e') {
            const ElevationInput input = CheckStartElevation(*value, options.nStartElevation);
            if (input != ElevationInput::valid)
                return UsageError(ElevationInputMessage(input));
        } else {
            if (value->empty())
                return UsageError("option '" + EscapeControls(arg) + "' needs a file name");
            options.strOutput = std::string(*value);
        }
    }
    if (options.files.empty())
        return UsageError("no FILE given");
    if (options.strOutput && options.files.size() != 1)
        return UsageError("--output takes exactly one FILE");
    return Command::list;
}

bool HasListing(const CKorvaneDoc& doc) {
    return doc.m_pTrackData != nullptr && doc.m_nDataSize >= CKorvaneDoc::kHeaderSize;
}

// Whether standard output is the file strFile leads to (or, once read, was read from).
bool IsStandardOutput(const FILE_IDENTITY& idOut, const FILE_IDENTITY& idFile) {
    return idOut.bRegular && IsSameFile(idOut, idFile);
}

// Every FILE in turn onto standard output, each listing flushed before the next file is
// read, so that a write failure is reported against the file whose text was lost.
//
// Standard output that is one of the FILEs is a design: a FILE that leads there is refused
// as cat refuses it, and then nothing at all is listed, since every listing would be
// written into that design.
int ListToStandardOutput(const Options& options) {
#ifdef _WIN32
    _setmode(1, _O_BINARY);
#endif
    const FILE_IDENTITY idOut = IdentityOfDescriptor(1);
    bool bFailed = false;
    for (const std::string& strFile : options.files) {
        if (IsStandardOutput(idOut, IdentityOfPath(strFile))) {
            PrintMessage(strFile, kInputIsOutput);
            bFailed = true;
        }
    }
    if (bFailed)
        return kExitFailed;

    CStdioFile out(1, "standard output", CStdioFile::typeBinary);
    bool bSeparate = false;
    for (const std::string& strFile : options.files) {
        CConsoleMessageBox messages(strFile);
        CKorvaneDoc doc(messages);
        if (OnOpenDocument(doc, strFile) != OpenResult::opened) {
            bFailed = true;
            continue;
        }
        // Renamed onto standard output since the look above.
        if (IsStandardOutput(idOut, doc.GetFileIdentity())) {
            PrintMessage(strFile, kInputIsOutput);
            bFailed = true;
            continue;
        }
        // The listing reports its own write failures; the separator and the flush are ours.
        try {
            if (HasListing(doc)) {
                if (bSeparate)
                    out.WriteString("\n");
                bSeparate = true;
            }
            if (CTrackListBuilder(doc, nullptr).FillTrackList(options.nStartElevation, &out) !=
                FillResult::filled) {
                bFailed = true;
                continue;
            }
            out.Flush();
        } catch (const CFileException&) {
            messages.Show(kListingCaption, kErrorWritingOutputFile, MessageIcon::information);
            bFailed = true;
        }
    }
    try {
        out.Close();
    } catch (const CFileException&) {
        PrintMessage(kErrorWritingOutputFile);
        bFailed = true;
    }
    return bFailed ? kExitFailed : kExitListed;
}

// The one FILE into OUT, as the desktop program's Export writes it. A track design file is
// never written, so OUT may not be FILE under any name; the input is read before OUT is
// created, so a file that cannot be read leaves OUT as it was. What goes wrong with OUT is
// said of OUT, with the system's reason.
int ListToFile(const Options& options) {
    const std::string& strFile = options.files.front();
    const std::string& strOutput = *options.strOutput;
    CConsoleMessageBox messages(strFile);
    CKorvaneDoc doc(messages);
    if (OnOpenDocument(doc, strFile) != OpenResult::opened)
        return kExitFailed;

    const ExportResult result = ExportTrackList(doc, options.nStartElevation, strOutput, nullptr);
    std::string strText;
    switch (result.outcome) {
    case ExportOutcome::exported:
        return kExitListed;
    case ExportOutcome::refused:
        strText = std::string(kErrorCreatingOutputFile) + ": " + std::string(kInputIsOutput);
        break;
    case ExportOutcome::cannotCreate:
        strText = std::string(kErrorCreatingOutputFile) + ": " + SystemErrorText(result.nOsError);
        break;
    case ExportOutcome::writeFailed:
    case ExportOutcome::closeFailed:
        strText = std::string(kErrorWritingOutputFile) + ": " + SystemErrorText(result.nOsError);
        break;
    }
    PrintMessage(strOutput, strText);
    return kExitFailed;
}

// Help and version text on standard output; a failed write is a failure like any other.
int PrintText(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintMessage(kErrorWritingOutputFile);
        return kExitFailed;
    }
    return kExitListed;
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
        case Command::list:
            break;
        }
        return options.strOutput ? ListToFile(options) : ListToStandardOutput(options);
    } catch (const std::exception& e) {
        PrintMessage(e.what());
        return kExitFailed;
    }
}
