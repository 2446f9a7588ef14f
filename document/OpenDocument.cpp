#include "document/OpenDocument.h"

#include "platform/File.h"

#include <new>

namespace {

void Report(CKorvaneDoc& doc, const std::string& strText) {
    doc.GetMessageBox().Show(kAppTitle, strText, MessageIcon::exclamation);
}

} // namespace

OpenResult OnOpenDocument(CKorvaneDoc& doc, const std::string& strPathName) {
    CFile file;
    if (!file.OpenForReading(strPathName)) {
        Report(doc, CannotOpenText(doc.GetMessageBox().FileNameInText(strPathName),
                                   SystemErrorText(file.m_nOsError)));
        return OpenResult::cannotOpen;
    }

    doc.DeleteContents();
    std::string strFailure;
    try {
        if (file.GetLength() != 0) {
            CArchive ar(&file, CArchive::load);
            doc.Serialize(ar);
        }
        doc.SetPathName(strPathName);
        doc.SetFileIdentity(file.GetIdentity());
        return OpenResult::opened;
    } catch (const CArchiveException&) {
        strFailure = kUnexpectedFileFormat;
    } catch (const CFileException& e) {
        strFailure = CannotReadText(doc.GetMessageBox().FileNameInText(strPathName),
                                    SystemErrorText(e.m_lOsError));
    } catch (const CMemoryException&) {
        strFailure = kFailedToOpenDocument;
    } catch (const std::bad_alloc&) {
        strFailure = kFailedToOpenDocument;
    }
    file.Close();
    doc.OnNewDocument();
    Report(doc, strFailure);
    return OpenResult::failed;
}
