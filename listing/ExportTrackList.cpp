#include "listing/ExportTrackList.h"

#include "listing/TrackListing.h"
#include "platform/File.h"
#include "platform/SaveFile.h"

#include <vector>

namespace {

// What the file could not do, as the export's outcome and message. A file that cannot take
// what was held back when it is closed was full: that is the system's own message.
ExportResult Failed(CMessageBox* pMessages, CSaveFile::Status status, int nOsError,
                    const std::string& strPath) {
    ExportResult result{ExportOutcome::cannotCreate, nOsError};
    if (status == CSaveFile::refused)
        result = {ExportOutcome::refused, 0};
    else if (status == CSaveFile::cannotWrite)
        result.outcome = ExportOutcome::closeFailed;
    if (pMessages) {
        if (result.outcome == ExportOutcome::closeFailed)
            pMessages->Show(kAppTitle, DiskFullText(pMessages->FileNameInText(strPath)),
                            MessageIcon::stop);
        else
            pMessages->Show(kAppTitle, kErrorCreatingOutputFile, MessageIcon::information);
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
    if (options.bRefuseDesigns)
        file.RefuseExtension(std::string(kDesignExtension));
    if (const CSaveFile::Status status = file.Open(strPath, std::move(keep), options.nType);
        status != CSaveFile::ok)
        return Failed(pMessages, status, file.m_nOsError, strPath);

    // Content that is not complete never takes the place of the file that was there.
    int nOsError = 0;
    if (content(file.GetFile(), nOsError) != FillResult::filled) {
        file.Abort();
        return {ExportOutcome::writeFailed, nOsError};
    }
    if (const CSaveFile::Status status = file.Commit(); status != CSaveFile::ok)
        return Failed(pMessages, status, file.m_nOsError, strPath);
    return {ExportOutcome::exported, 0};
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

std::string ExportFailureText(const ExportResult& result, std::string_view strRefusal) {
    switch (result.outcome) {
    case ExportOutcome::exported:
        break;
    case ExportOutcome::refused:
        return std::string(kErrorCreatingOutputFile) + ": " + std::string(strRefusal);
    case ExportOutcome::cannotCreate:
        return std::string(kErrorCreatingOutputFile) + ": " + SystemErrorText(result.nOsError);
    case ExportOutcome::writeFailed:
    case ExportOutcome::closeFailed:
        return std::string(kErrorWritingOutputFile) + ": " + SystemErrorText(result.nOsError);
    }
    return {};
}
