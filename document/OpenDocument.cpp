#include "document/OpenDocument.h"

#include "platform/File.h"

#include <cerrno>
#include <new>

namespace {

void Report(CKorvaneDoc& doc, const std::string& strText, const std::string& strPathName,
            int nOsError) {
    doc.GetMessageBox().ShowAboutFile(kAppTitle, strText, MessageIcon::exclamation, strPathName,
                                      nOsError);
}

// Every group gives at least one byte of image for two bytes of file, so a longer input
// could only expand into an image past the document's cap.
constexpr std::uint64_t kMaxInputLength = 2 * std::uint64_t{CKorvaneDoc::kMaxDataAlloc} + 4;

// Reads the opened file into the emptied document.
OpenResult ReadOpened(CKorvaneDoc& doc, CFile& file, const std::string& strPathName) {
    doc.DeleteContents();
    std::string strFailure;
    int nOsError = 0;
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
        nOsError = e.m_lOsError;
        strFailure = CannotReadText(doc.GetMessageBox().FileNameInText(strPathName),
                                    SystemErrorText(e.m_lOsError));
    } catch (const CMemoryException&) {
        nOsError = ENOMEM;
        strFailure = kFailedToOpenDocument;
    } catch (const std::bad_alloc&) {
        nOsError = ENOMEM;
        strFailure = kFailedToOpenDocument;
    }
    file.Close();
    doc.OnNewDocument();
    Report(doc, strFailure, strPathName, nOsError);
    return OpenResult::failed;
}

} // namespace

OpenResult OnOpenDocument(CKorvaneDoc& doc, const std::string& strPathName) {
    CFile file;
    if (!file.OpenForReading(strPathName)) {
        Report(doc,
               CannotOpenText(doc.GetMessageBox().FileNameInText(strPathName),
                              SystemErrorText(file.m_nOsError)),
               strPathName, file.m_nOsError);
        return OpenResult::cannotOpen;
    }
    return ReadOpened(doc, file, strPathName);
}

OpenResult OnOpenStandardInput(CKorvaneDoc& doc) {
    const std::string strName(kStandardInputName);
    CFile file;
    bool bRead = false;
    try {
        bRead = file.ReadAllOf(0, strName, kMaxInputLength);
    } catch (const std::bad_alloc&) {
        file.m_nOsError = kTooLong;
    }
    if (!bRead) {
        // Too long, it is a file too long; not read, it was never opened.
        if (file.m_nOsError == kTooLong) {
            doc.OnNewDocument();
            Report(doc, std::string(kFailedToOpenDocument), strName, EFBIG);
            return OpenResult::failed;
        }
        Report(doc, CannotReadText(strName, SystemErrorText(file.m_nOsError)), strName,
               file.m_nOsError);
        return OpenResult::cannotOpen;
    }
    return ReadOpened(doc, file, strName);
}
