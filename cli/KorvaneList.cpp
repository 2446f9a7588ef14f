// korvane-list: writes the export text of track design files, on standard output with
// "\n" line ends, or for one file into an output file with the same CR LF bytes as the
// desktop program's Export; or the same designs as JSON lines or as one CSV table, or one's
// profile as SVG.
#include "ConsoleMessageBox.h"
#include "KorvaneVersion.h"

#include "document/KorvaneDoc.h"
#include "document/OpenDocument.h"
#include "listing/ExportTrackList.h"
#include "listing/StartElevation.h"
#include "listing/TrackListing.h"
#include "platform/File.h"
#include "platform/FileIdentity.h"
#include "platform/Path.h"
#include "platform/StdioFile.h"
#include "profile/DesignCsv.h"
#include "profile/DesignJson.h"
#include "profile/DesignRow.h"
#include "profile/ElevationProfile.h"
#include "profile/ProfileSvg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

const std::string_view kProgramName = "korvane-list";

namespace {

constexpr int kExitListed = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Why OUT or standard output is refused: it is the very file being listed.
constexpr std::string_view kInputIsOutput = "input file is output file";
// Why standard output is refused where the system cannot tell which file it is.
constexpr std::string_view kOutputUnknown =
    "standard output is a file that cannot be told from this one";

constexpr std::string_view kUsage =
    "Usage: korvane-list [-e N] [--format FORMAT] [-o OUT | --output-dir DIR] FILE...\n";

constexpr std::string_view kHelp =
    "Writes the track listing of each track design FILE (.td4): its ride type, vehicle type\n"
    "and operating mode, then one numbered line per segment or run of like segments, with\n"
    "the elevations at which it starts and ends.\n"
    "\n"
    "  -e, --start-elevation N  elevation of the first segment, 1 to 61 (default 1)\n"
    "      --format FORMAT      text: the listing (the default); json: one JSON object per\n"
    "                           FILE, each on a line of its own; csv: one table of every\n"
    "                           FILE's header fields and figures, a header row and one row\n"
    "                           per FILE; svg: the elevation profile of the one FILE as an\n"
    "                           SVG picture\n"
    "  -o, --output OUT         write the output of the one FILE (with csv: of every FILE)\n"
    "                           into OUT, the listing with CR LF line ends as the desktop\n"
    "                           program's Export writes it; '-o -' writes the same bytes to\n"
    "                           standard output\n"
    "      --output-dir DIR     write the output of each FILE into DIR/NAME.txt, NAME.json\n"
    "                           or NAME.svg, NAME being its file name without \".td4\"\n"
    "                           (not with csv, which makes one table)\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "A FILE of '-' is standard input. Listings go to standard output, one empty line\n"
    "between two files. Messages go to standard error as 'korvane-list: FILE: message'.\n"
    "A FILE that cannot be read (an empty one included) gives a JSON object or a CSV row\n"
    "with its message and a code: cannot-open, unexpected-format, too-large, read-error or\n"
    "empty.\n"
    "Exit status: 0 when every FILE was listed (a checksum mismatch included), 1 when a\n"
    "FILE could not be read or its listing not written, 2 for a usage error.\n"
    "\n"
    "Examples:\n"
    "  korvane-list -e 10 *.td4\n"
    "  korvane-list --format=json *.td4 | jq '.file, .summary'\n"
    "  korvane-list --format=csv -o designs.csv *.td4\n"
    "  korvane-list --format=svg -o coaster.svg coaster.td4\n"
    "  korvane-list --output-dir listings *.td4\n"
    "  zcat coaster.td4.gz | korvane-list -\n";

enum class Format { text, json, csv, svg };

struct FORMAT_NAME {
    Format format;
    std::string_view name;
    std::string_view extension; // of the files --output-dir writes
};
constexpr FORMAT_NAME kFormats[] = {
    {Format::text, "text", ".txt"},
    {Format::json, "json", ".json"},
    {Format::csv, "csv", ".csv"},
    {Format::svg, "svg", ".svg"},
};

struct Options {
    int nStartElevation = kLowestElevation;
    Format format = Format::text;
    std::optional<std::string> strOutput;
    std::optional<std::string> strOutputDir;
    std::vector<std::string> files;
};

enum class Command { list, help, version, usageError };

// A usage error: its message, the usage line and a pointer to --help. With a subject, the
// message reads "korvane-list: SUBJECT: text".
Command UsageError(std::string_view subject, std::string_view text) {
    if (subject.empty())
        PrintMessage(text);
    else
        PrintMessage(subject, text);
    std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
    std::fputs("Try 'korvane-list --help' for more information.\n", stderr);
    return Command::usageError;
}
Command UsageError(std::string_view text) {
    return UsageError({}, text);
}

// The options that take a value, each with its short form where it has one.
struct VALUE_OPTION {
    char chShort; // 0: a long form only
    std::string_view longName;
};
constexpr VALUE_OPTION kValueOptions[] = {
    {'e', "--start-elevation"},
    {'o', "--output"},
    {0, "--format"},
    {0, "--output-dir"},
};

Command TakeValue(const VALUE_OPTION& option, std::string_view spelled, std::string_view value,
                  Options& options) {
    if (option.chShort == 'e') {
        if (CheckStartElevation(value, options.nStartElevation) != ElevationInput::valid)
            return UsageError(spelled, MessageText(ElevationArgumentMessage(value)));
    } else if (option.longName == "--format") {
        const auto it = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [&](const FORMAT_NAME& f) { return f.name == value; });
        if (it == std::end(kFormats))
            return UsageError(spelled,
                              "'" + std::string(value) + "' is not one of text, json, csv, svg");
        options.format = it->format;
    } else if (value.empty()) {
        return UsageError(spelled, option.chShort ? "needs a file name" : "needs a folder name");
    } else if (option.chShort == 'o') {
        options.strOutput = std::string(value);
    } else {
        options.strOutputDir = std::string(value);
    }
    return Command::list;
}

// Options may stand before, between or after the files; "--" ends them, so that a file
// whose name begins with "-" can be named. A lone "-" is standard input.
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

        // "-e N", "-eN", "--start-elevation N" and "--start-elevation=N"; the same for the
        // others, the long ones only in their long forms.
        const VALUE_OPTION* pOption = nullptr;
        std::string_view spelled = arg;
        std::optional<std::string_view> value;
        for (const VALUE_OPTION& option : kValueOptions) {
            const std::string_view longName = option.longName;
            if (arg == longName ||
                (option.chShort && arg.size() == 2 && arg[1] == option.chShort)) {
                pOption = &option;
            } else if (arg.starts_with(longName) && arg[longName.size()] == '=') {
                pOption = &option;
                spelled = longName;
                value = arg.substr(longName.size() + 1);
            } else if (option.chShort && arg[1] == option.chShort) {
                pOption = &option;
                spelled = arg.substr(0, 2);
                value = arg.substr(2);
            }
            if (pOption)
                break;
        }
        if (!pOption)
            return UsageError("unknown option '" + EscapeControls(arg) + "'");
        if (!value) {
            if (i + 1 == argc)
                return UsageError("option '" + EscapeControls(arg) + "' needs a value");
            value = argv[++i];
        }
        if (pOption->chShort == 'o' && value->empty())
            return UsageError("option '" + EscapeControls(arg) + "' needs a file name");
        if (TakeValue(*pOption, spelled, *value, options) == Command::usageError)
            return Command::usageError;
    }
    if (options.files.empty())
        return UsageError("no FILE given");
    if (options.strOutput && options.strOutputDir)
        return UsageError("--output and --output-dir do not go together");
    if (options.strOutputDir && options.format == Format::csv)
        return UsageError("--format=csv makes one table: use --output, not --output-dir");
    if (options.strOutput && options.files.size() != 1 && options.format != Format::csv)
        return UsageError("--output takes exactly one FILE");
    if (options.format == Format::svg && !options.strOutputDir && options.files.size() != 1)
        return UsageError("--format=svg takes exactly one FILE, or --output-dir");
    if (options.strOutputDir && std::find(options.files.begin(), options.files.end(),
                                          kStandardInputName) != options.files.end())
        return UsageError("--output-dir", "standard input has no name to name its output by");
    return Command::list;
}

// Opens FILE (standard input for "-"). A file of length 0, which the window shows as an empty
// document, holds no design to list: here it is a failure like the others, so that
// `zcat x.gz | korvane-list -` fails when zcat does.
OPEN_OUTCOME Open(CKorvaneDoc& doc, const std::string& strFile) {
    const OPEN_OUTCOME outcome =
        strFile == kStandardInputName ? OpenStandardInput(doc) : OpenDocumentFile(doc, strFile);
    RequireDesign(doc, outcome, strFile);
    return outcome;
}

// The file strFile leads to now; standard input for "-".
FILE_IDENTITY IdentityOfFile(const std::string& strFile) {
    return strFile == kStandardInputName ? IdentityOfDescriptor(0) : IdentityOfPath(strFile);
}

// Whether standard output is the file strFile leads to (or, once read, was read from), and
// the text that refuses it. A file that nothing tells apart from the design may be it.
std::optional<std::string_view> StandardOutputRefusal(const FILE_IDENTITY& idOut,
                                                      const FILE_IDENTITY& idFile) {
    if (IsUnknownFile(idOut))
        return kOutputUnknown;
    if (idOut.bRegular && IsSameFile(idOut, idFile))
        return kInputIsOutput;
    return std::nullopt;
}

// The JSON line of a FILE whose object memory could not hold, line end included.
std::string OutOfMemoryObject(std::string_view strFile) {
    return DesignErrorJson(strFile, kErrorWritingOutputFile, OutcomeCode(OpenStatus::tooLarge)) +
           "\n";
}

// The content of one design in the chosen format, as the export sequence writes it into a
// file. The listing reports its own write failures through the document's message box.
ExportContent ContentOf(CKorvaneDoc& doc, const Options& options, const std::string& strFile,
                        CMessageBox* pMessages) {
    switch (options.format) {
    case Format::text:
        return [&doc, &options, pMessages](CStdioFile& file, int& nOsError) {
            CTrackListBuilder builder(doc, nullptr, pMessages);
            const FillResult result = builder.FillTrackList(options.nStartElevation, &file);
            nOsError = builder.m_nOsError;
            return result;
        };
    case Format::json:
        return [&doc, &options, strFile](CStdioFile& file, int& nOsError) {
            bool bBegun = false;
            const JsonWriter write = [&](std::string_view piece) {
                bBegun = true;
                file.WriteString(piece);
            };
            FillResult result =
                WriteDesignJson(doc, options.nStartElevation, strFile, write, &nOsError);
            // A design that memory could not hold before any of its object went out still
            // has its line, so that the lines keep pairing with the FILEs; the object holds
            // back everything that could fail until it is written whole or past that point.
            const bool bErrorLine = result == FillResult::outOfMemory && !bBegun;
            if (result == FillResult::filled || bErrorLine) {
                const FillResult written = WriteWhole(nOsError, [&] {
                    file.WriteString(bErrorLine ? OutOfMemoryObject(strFile) : "\n");
                });
                if (written == FillResult::writeFailed)
                    result = written;
            }
            return result;
        };
    case Format::csv:
        // A table's rows, a FILE that could not be read included, come from TableRow.
        return {};
    case Format::svg:
        break;
    }
    return [&doc, &options](CStdioFile& file, int& nOsError) {
        return WriteWhole(nOsError, [&] {
            const CElevationProfile profile(doc, options.nStartElevation);
            file.WriteString(ProfileSvg(profile, FileNameOfPath(doc.GetPathName())));
        });
    };
}

unsigned FileTypeOf(Format format) {
    return format == Format::text ? 0u : static_cast<unsigned>(CStdioFile::typeBinary);
}

// The JSON object of a FILE that could not be listed: the message it was given on standard
// error and the outcome's code, line end included.
std::string ErrorObject(const std::string& strFile, const CKorvaneDoc& doc,
                        const OPEN_OUTCOME& outcome) {
    return DesignErrorJson(strFile,
                           OutcomeLine(outcome, doc.GetMessageBox().FileNameInText(strFile)),
                           OutcomeCode(outcome.status)) +
           "\n";
}

// FILE's row of the table, whatever its open came to; bFailed is set where it is an error
// row. A design that memory could not hold as a row gets the row of a design too large, its
// message said as a failed open's is.
std::string TableRow(const std::string& strFile, CKorvaneDoc& doc, const OPEN_OUTCOME& outcome,
                     const Options& options, bool& bFailed) {
    DESIGN_ROW row = MakeDesignRow(doc, outcome, options.nStartElevation, strFile);
    if (!row.bRead) {
        bFailed = true;
        if (outcome.HasDesign())
            doc.GetMessageBox().Show(kAppTitle, row.error, MessageIcon::exclamation);
    }
    return std::move(row.strCsv);
}

// Every FILE in turn onto standard output, each one's output flushed before the next file
// is read, so that a write failure is reported against the file whose text was lost. A
// FILE that cannot be read gives its error object in the JSON lines.
//
// Standard output that is one of the FILEs is a design: a FILE that leads there is refused
// as cat refuses it, and then nothing at all is listed, since every listing would be
// written into that design.
int ListToStandardOutput(const Options& options) {
    const FILE_IDENTITY idOut = IdentityOfDescriptor(1);
    bool bFailed = false;
    for (const std::string& strFile : options.files) {
        if (const auto refusal = StandardOutputRefusal(idOut, IdentityOfFile(strFile))) {
            PrintMessage(strFile, *refusal);
            bFailed = true;
        }
    }
    if (bFailed)
        return kExitFailed;

    CStdioFile out(1, "standard output", CStdioFile::typeBinary);
    if (options.format == Format::csv) {
        try {
            out.WriteString(DesignCsvHeader());
        } catch (const CFileException&) {
            PrintMessage(kErrorWritingOutputFile);
            return kExitFailed;
        }
    }
    bool bSeparate = false;
    for (const std::string& strFile : options.files) {
        CConsoleMessageBox messages(strFile);
        CKorvaneDoc doc(messages);
        const OPEN_OUTCOME outcome = Open(doc, strFile);
        if (!outcome.HasDesign()) {
            bFailed = true;
        } else if (const auto refusal = StandardOutputRefusal(idOut, doc.GetFileIdentity())) {
            // Renamed onto standard output since the look above.
            PrintMessage(strFile, *refusal);
            bFailed = true;
            continue;
        }
        // Every FILE has its row of the table, and its JSON line.
        const bool bTableRow = options.format == Format::csv;
        if (bTableRow || (!outcome.HasDesign() && options.format == Format::json)) {
            try {
                out.WriteString(bTableRow ? TableRow(strFile, doc, outcome, options, bFailed)
                                          : ErrorObject(strFile, doc, outcome));
                out.Flush();
            } catch (const CFileException&) {
                PrintMessage(strFile, kErrorWritingOutputFile);
                bFailed = true;
            } catch (const std::bad_alloc&) {
                PrintMessage(strFile, kFailedToOpenDocument);
                bFailed = true;
            }
            continue;
        }
        if (!outcome.HasDesign())
            continue;
        // The separator and the flush are ours.
        try {
            if (options.format == Format::text && doc.HasHeader()) {
                if (bSeparate)
                    out.WriteString("\n");
                bSeparate = true;
            }
            int nOsError = 0;
            if (ContentOf(doc, options, strFile, &messages)(out, nOsError) != FillResult::filled) {
                if (options.format != Format::text)
                    messages.Show(kListingCaption, CMessage(MessageId::errorWritingOutputFile),
                                  MessageIcon::information);
                bFailed = true;
                continue;
            }
            out.Flush();
        } catch (const CFileException&) {
            messages.Show(kListingCaption, CMessage(MessageId::errorWritingOutputFile),
                          MessageIcon::information);
            bFailed = true;
        } catch (const std::bad_alloc&) {
            // Memory ran out before any of the FILE's output began; its JSON line still goes
            // out, so that the lines keep pairing with the FILEs.
            int nOsError = 0;
            if (options.format == Format::json)
                WriteWhole(nOsError, [&] {
                    out.WriteString(OutOfMemoryObject(strFile));
                    out.Flush();
                });
            messages.Show(kListingCaption, CMessage(MessageId::errorWritingOutputFile),
                          MessageIcon::information);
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

// What went wrong with an output file, said of that file with the system's reason. A
// design that another program moved onto OUT while it was written, and that could not go
// back, is said to be where it was put. refusal says why --output-dir refuses a name of a
// design; -o says "will not write over a track design".
int ReportExport(const ExportResult& result, const std::string& strOutput,
                 std::string_view designNameRefusal = {}) {
    if (result.outcome == ExportOutcome::exported)
        return kExitListed;
    std::string strText = ExportFailureText(result, kInputIsOutput, designNameRefusal);
    if (!result.strKeptFileMovedTo.empty())
        strText += "; " + MessageText({MessageId::keptFileMoved,
                                       {EscapeControls(result.strKeptFileMovedTo)}});
    PrintMessage(strOutput, strText);
    return kExitFailed;
}

// The one FILE's output on standard output with the bytes -o writes: the listing with CR
// LF line ends. Standard output may not be FILE.
int WriteToStandardOutput(const Options& options, CKorvaneDoc& doc, const std::string& strFile,
                          CConsoleMessageBox& messages) {
    if (const auto refusal =
            StandardOutputRefusal(IdentityOfDescriptor(1), doc.GetFileIdentity())) {
        PrintMessage(strFile, *refusal);
        return kExitFailed;
    }
    CStdioFile out(1, "standard output", FileTypeOf(options.format));
    int nOsError = 0;
    if (ContentOf(doc, options, strFile, &messages)(out, nOsError) != FillResult::filled) {
        if (options.format != Format::text)
            messages.Show(kListingCaption, CMessage(MessageId::errorWritingOutputFile),
                          MessageIcon::information);
        return kExitFailed;
    }
    try {
        out.Close();
    } catch (const CFileException&) {
        messages.Show(kListingCaption, CMessage(MessageId::errorWritingOutputFile),
                      MessageIcon::information);
        return kExitFailed;
    }
    return kExitListed;
}

// The one FILE into OUT, as the desktop program's Export writes it. A track design file is
// never written, so OUT may not be FILE under any name; the input is read before OUT is
// created, so a file that cannot be read leaves OUT as it was.
int ListToFile(const Options& options) {
    const std::string& strFile = options.files.front();
    const std::string& strOutput = *options.strOutput;
    CConsoleMessageBox messages(strFile);
    CKorvaneDoc doc(messages);
    if (!Open(doc, strFile).HasDesign())
        return kExitFailed;
    if (strOutput == "-")
        return WriteToStandardOutput(options, doc, strFile, messages);

    EXPORT_OPTIONS exportOptions;
    exportOptions.nType = FileTypeOf(options.format);
    const ExportResult result = ExportToFile(
        doc, strOutput, ContentOf(doc, options, strFile, nullptr), exportOptions, nullptr);
    return ReportExport(result, strOutput);
}

// Every FILE's row of the table into OUT, through the same safe write as an export: OUT
// takes the place of a file that was there only once the whole table is in it, and it may
// not be any of the FILEs. A FILE that cannot be read keeps its row.
int ListTableToFile(const Options& options) {
    const std::string& strOutput = *options.strOutput;
    if (strOutput == "-")
        return ListToStandardOutput(options);
    EXPORT_OPTIONS exportOptions;
    exportOptions.nType = CStdioFile::typeBinary;
    for (const std::string& strFile : options.files)
        exportOptions.keep.push_back(IdentityOfFile(strFile));

    bool bFailed = false;
    const ExportContent table = [&](CStdioFile& file, int& nOsError) {
        try {
            file.WriteString(DesignCsvHeader());
        } catch (const CFileException& e) {
            nOsError = e.m_lOsError;
            return FillResult::writeFailed;
        }
        for (const std::string& strFile : options.files) {
            CConsoleMessageBox messages(strFile);
            CKorvaneDoc doc(messages);
            FillResult result = FillResult::filled;
            try {
                const OPEN_OUTCOME outcome = Open(doc, strFile);
                file.WriteString(TableRow(strFile, doc, outcome, options, bFailed));
            } catch (const CFileException& e) {
                nOsError = e.m_lOsError;
                result = FillResult::writeFailed;
            } catch (const std::bad_alloc&) {
                nOsError = ENOMEM;
                result = FillResult::outOfMemory;
            }
            if (result != FillResult::filled)
                return result;
        }
        return FillResult::filled;
    };
    // The table is no design's: only the FILEs are kept from being written over.
    CConsoleMessageBox noMessages(strOutput);
    CKorvaneDoc noDesign(noMessages);
    const int nStatus =
        ReportExport(ExportToFile(noDesign, strOutput, table, exportOptions, nullptr), strOutput);
    return bFailed ? kExitFailed : nStatus;
}

// The name of a FILE's output: its file name without a final ".td4" in any case.
std::string OutputName(const std::string& strFile) {
    return std::string(WithoutDesignExtension(strFile));
}

// Each FILE into DIR/NAME.ext. Two FILEs of one NAME, as the system compares names, would
// write one file: the second is refused. No output lands on a FILE or on any design, even with DIR
// the designs' own folder: a FILE is refused on the file its name leads to when it is opened, any
// other design by its name.
int ListToFolder(const Options& options) {
    const std::string& strFolder = *options.strOutputDir;
    std::string_view extension;
    for (const FORMAT_NAME& f : kFormats) {
        if (f.format == options.format)
            extension = f.extension;
    }

    EXPORT_OPTIONS exportOptions;
    exportOptions.nType = FileTypeOf(options.format);
    for (const std::string& strFile : options.files)
        exportOptions.keep.push_back(IdentityOfPath(strFile));

    // NAME -> the FILE that gave it first; names the system takes for one (on Windows, those
    // that differ in letter case only) are one.
    const auto nameLess = [](const std::string& a, const std::string& b) {
        return CompareFileNames(a, b) < 0;
    };
    std::map<std::string, std::string, decltype(nameLess)> firstOfName(nameLess);
    bool bFailed = false;
    for (const std::string& strFile : options.files) {
        // Memory that runs out for one FILE is said of it; the FILEs after it are still listed.
        try {
            const std::string strOutput =
                JoinPath(strFolder, OutputName(strFile) + std::string(extension));
            const auto [it, bNew] = firstOfName.emplace(OutputName(strFile), strFile);
            if (!bNew) {
                PrintMessage(strFile, EscapeControls(strOutput) + " is already the output of " +
                                          EscapeControls(it->second));
                bFailed = true;
                continue;
            }
            CConsoleMessageBox messages(strFile);
            CKorvaneDoc doc(messages);
            if (!Open(doc, strFile).HasDesign()) {
                bFailed = true;
                continue;
            }
            const ExportResult result = ExportToFile(
                doc, strOutput, ContentOf(doc, options, strFile, nullptr), exportOptions, nullptr);
            if (ReportExport(result, strOutput, kNeverADesign) != kExitListed)
                bFailed = true;
        } catch (const std::bad_alloc&) {
            PrintMessage(strFile, SystemErrorText(ENOMEM));
            bFailed = true;
        }
    }
    return bFailed ? kExitFailed : kExitListed;
}

// Help and version text on standard output; a failed write is a failure like any other.
int PrintText(std::string_view text) {
    return PrintToStandardOutput(text) ? kExitListed : kExitFailed;
}

} // namespace

#ifdef __MINGW32__
// Windows shells leave wildcards to the program: "*.td4" is expanded by the C runtime as a
// POSIX shell expands it (a name that matches nothing stays as it was given).
extern "C" {
int _dowildcard = -1;
}
#endif

// Windows gives the command line in UTF-16; each argument is taken as UTF-8, as names are
// held everywhere else, so that any name reaches the file it names.
#ifdef _WIN32
int wmain(int argc, wchar_t** wargv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(Utf8OfUtf16(reinterpret_cast<const char16_t*>(wargv[i])));
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    char** argv = pointers.data();
#else
int main(int argc, char** argv) {
#endif
    try {
#ifdef _WIN32
        _setmode(0, _O_BINARY);
        _setmode(1, _O_BINARY);
#endif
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
        if (options.strOutputDir)
            return ListToFolder(options);
        if (options.format == Format::csv && options.strOutput)
            return ListTableToFile(options);
        return options.strOutput ? ListToFile(options) : ListToStandardOutput(options);
    } catch (const std::bad_alloc&) {
        PrintMessage(SystemErrorText(ENOMEM));
        return kExitFailed;
    } catch (const std::exception& e) {
        PrintMessage(e.what());
        return kExitFailed;
    }
}
