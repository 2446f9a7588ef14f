#include "document/OpenDocument.h"

#include "platform/File.h"

#include <new>

namespace {

void Report(CKorvaneDoc& doc, const std::string& strText) {
    doc.GetMessageBox().Show(kAppTitle, strText, MessageIcon::exclamation);
}

// Every group gives at least one byte of image for two bytes of file, so a longer input
// could only expand into an image past the document's cap.
constexpr std::uint64_t kMaxInputLength = 2 * std::uint64_t{CKorvaneDoc::kMaxDataAlloc} + 4;

// Reads the opened file into the emptied document.
OpenResult ReadOpened(CKorvaneDoc& doc, CFile& file, const std::string& strPathName) {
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

} // namespace

OpenResult OnOpenDocument(CKorvaneDoc& doc, const std::string& strPathName) {
    CFile file;
    if (!file.OpenForReading(strPathName)) {
        Report(doc, CannotOpenText(doc.GetMessageBox().FileNameInText(strPathName),
                                   SystemErrorText(file.m_nOsError)));
        return OpenResult::cannotOpen;
    }
    return ReadOpened(doc, file, strPathName);
}

OpenResult OnOpenMemory(CKorvaneDoc& doc, const std::string& strPathName, const std::uint8_t* pData,
                        std::size_t nSize) {
    // Too long, it is a file too long, refused before a byte of it is decoded.
    if (nSize > kMaxInputLength) {
        doc.OnNewDocument();
        Report(doc, std::string(kFailedToOpenDocument));
        return OpenResult::failed;
    }
    CFile file;
    file.OpenMemory(pData, nSize, strPathName);
    return ReadOpened(doc, file, strPathName);
}

OpenResult OnOpenStandardInput(CKorvaneDoc& doc) {
    const std::string strName(kStandardInputName);
    std::string bytes;
    int nError = 0;
    try {
        nError = ReadAllOfDescriptor(0, kMaxInputLength, bytes);
    } catch (const std::bad_alloc&) {
        nError = kTooLong;
    }
    if (nError == kTooLong) {
        doc.OnNewDocument();
        Report(doc, std::string(kFailedToOpenDocument));
        return OpenResult::failed;
    }
    if (nError != 0) {
        // Not read, it was never opened.
        Report(doc, CannotReadText(strName, SystemErrorText(nError)));
        return OpenResult::cannotOpen;
    }
    const OpenResult result = OnOpenMemory(
        doc, strName, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // An output that leads to standard input's file is that file, as for a named one.
    if (result == OpenResult::opened)
        doc.SetFileIdentity(IdentityOfDescriptor(0));
    return result;
}
