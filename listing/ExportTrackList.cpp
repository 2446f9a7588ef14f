#include "listing/ExportTrackList.h"

#include "listing/TrackListing.h"
#include "platform/Path.h"
#include "platform/StdioFile.h"

#include <cerrno>

namespace {

ExportResult Failed(CMessageBox* pMessages, ExportOutcome outcome, int nOsError,
                    std::string_view strText, MessageIcon icon) {
    if (pMessages)
        pMessages->Show(kAppTitle, strText, icon);
    return {outcome, nOsError};
}

} // namespace

ExportResult ExportTrackList(CKorvaneDoc& doc, int nStartElevation, const std::string& strPath,
                             CMessageBox* pMessages) {
    if (strPath.empty())
        return Failed(pMessages, ExportOutcome::cannotCreate, ENOENT, kErrorCreatingOutputFile,
                      MessageIcon::information);
    // Creating the file empties it first: the open design is never the one written.
    const std::string& strDesign = doc.GetPathName();
    if (!strDesign.empty() && (strPath == strDesign || IsSameFile(strPath, strDesign)))
        return Failed(pMessages, ExportOutcome::refused, 0, kErrorCreatingOutputFile,
                      MessageIcon::information);

    CStdioFile file;
    if (!file.Open(strPath,
                   CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::shareExclusive))
        return Failed(pMessages, ExportOutcome::cannotCreate, file.m_nOsError,
                      kErrorCreatingOutputFile, MessageIcon::information);

    // The listing reports its own write failure; the file is closed all the same.
    if (CTrackListBuilder(doc, nullptr, pMessages).FillTrackList(nStartElevation, &file) !=
        FillResult::filled) {
        try {
            file.Close();
        } catch (const CFileException&) {
        }
        return {ExportOutcome::writeFailed, 0};
    }
    try {
        file.Close();
    } catch (const CFileException& e) {
        return Failed(pMessages, ExportOutcome::closeFailed, e.m_lOsError,
                      DiskFullText(e.m_strFileName), MessageIcon::stop);
    }
    return {ExportOutcome::exported, 0};
}
