#include "listing/ExportTrackList.h"

#include "listing/TrackListing.h"
#include "platform/File.h"
#include "platform/SaveFile.h"

#include <vector>

namespace {

// What the file could not do, as the export's outcome and message. A file that cannot take
// what was held back when it is closed was full: that is the system's own message.
ExportResult Failed(CMessageBox* pMessages, const CSaveFile& file, CSaveFile::Status status,
                    const std::string& strPath) {
    ExportResult result{ExportOutcome::cannotCreate, file.m_nOsError, file.m_strKeptFileMovedTo};
    switch (status) {
    case CSaveFile::refused:
        result.outcome = ExportOutcome::refused;
        result.nOsError = 0;
        break;
    case CSaveFile::designName:
        result.outcome = ExportOutcome::designName;
        break;
    case CSaveFile::notAFile:
        result.outcome = ExportOutcome::notAFile;
        break;
    case CSaveFile::cannotWrite:
        result.outcome = ExportOutcome::closeFailed;
        break;
    default:
        break;
    }
    if (!pMessages)
        return result;
    switch (result.outcome) {
    case ExportOutcome::closeFailed:
        pMessages->Show(kAppTitle, {MessageId::diskFull, {pMessages->FileNameInText(strPath)}},
                        MessageIcon::stop);
        break;
    case ExportOutcome::designName:
        pMessages->Show(kAppTitle, {MessageId::designName, {pMessages->FileNameInText(strPath)}},
                        MessageIcon::exclamation);
        break;
    case ExportOutcome::notAFile:
        pMessages->Show(kAppTitle, CMessage(MessageId::creatingNotRegularFile),
                        MessageIcon::information);
        break;
    default:
        if (result.strKeptFileMovedTo.empty()) {
            pMessages->Show(kAppTitle, CMessage(MessageId::errorCreatingOutputFile),
                            MessageIcon::information);
            break;
        }
        pMessages->Show(kAppTitle,
                        {MessageId::creatingKeptFileMoved,
                         {pMessages->FileNameInText(result.strKeptFileMovedTo)}},
                        MessageIcon::information);
        break;
    }
    return result;
}

} // namespace

ExportResult ExportToFile(CKorvaneDoc& doc, const std::string& strPath,
                          const ExportContent& content, const EXPORT_OPTIONS& options,
                          CMessageBox* pMessages) {
    // The design as it was read, and whatever file its name leads to now.
    std::vector<FILE_IDENTITY> keep = options.keep;
    keep.push_back(doc.GetFileIdentity());
    if (!doc.GetPathName().empty())
        keep.push_back(IdentityOfPath(doc.GetPathName()));

    CSaveFile file;
    if (const CSaveFile::Status status =
            file.Open(strPath, std::move(keep), options.nType, options.bFillEmptyFile);
        status != CSaveFile::ok)
        return Failed(pMessages, file, status, strPath);

    // Content that is not complete never takes the place of the file that was there.
    int nOsError = 0;
    if (content(file.GetFile(), nOsError) != FillResult::filled) {
        file.Abort();
        return {ExportOutcome::writeFailed, nOsError, {}};
    }
    if (const CSaveFile::Status status = file.Commit(); status != CSaveFile::ok)
        return Failed(pMessages, file, status, strPath);
    return {ExportOutcome::exported, 0, {}};
}

ExportResult ExportTrackList(CKorvaneDoc& doc, int nStartElevation, const std::string& strPath,
                             CMessageBox* pMessages) {
    // The listing reports its own write failure.
    const ExportContent listing = [&](CStdioFile& file, int& nOsError) {
        CTrackListBuilder builder(doc, nullptr, pMessages);
        const FillResult result = builder.FillTrackList(nStartElevation, &file);
        nOsError = builder.m_nOsError;
        return result;
    };
    return ExportToFile(doc, strPath, listing, {}, pMessages);
}

std::string ExportFailureText(const ExportResult& result, std::string_view strRefusal,
                              std::string_view strDesignNameRefusal) {
    const std::string strCreating = std::string(kErrorCreatingOutputFile) + ": ";
    switch (result.outcome) {
    case ExportOutcome::exported:
        break;
    case ExportOutcome::refused:
        return strCreating + std::string(strRefusal);
    case ExportOutcome::designName:
        return strDesignNameRefusal.empty() ? std::string(kWillNotWriteOverDesign)
                                            : strCreating + std::string(strDesignNameRefusal);
    case ExportOutcome::notAFile:
        return std::string(kCreatingNotRegularFileText);
    case ExportOutcome::cannotCreate:
        return strCreating + SystemErrorText(result.nOsError);
    case ExportOutcome::writeFailed:
    case ExportOutcome::closeFailed:
        return std::string(kErrorWritingOutputFile) + ": " + SystemErrorText(result.nOsError);
    }
    return {};
}
