#include "document/OpenDocument.h"

#include "platform/File.h"

#include <new>

namespace {

// Every group gives at least one byte of image for two bytes of file, so a longer input
// could only expand into an image past the document's cap.
constexpr std::uint64_t kMaxInputLength = 2 * std::uint64_t{CKorvaneDoc::kMaxDataAlloc} + 4;

// A failure, reported through the document's message box as a message about the file.
OPEN_OUTCOME Failure(CKorvaneDoc& doc, const std::string& strPathName, OpenStatus status,
                     int nOsError = 0) {
    const OPEN_OUTCOME outcome{status, nOsError, 0, 0};
    doc.GetMessageBox().ShowAboutFile(
        kAppTitle, OutcomeMessage(outcome, doc.GetMessageBox().FileNameInText(strPathName)),
        MessageIcon::exclamation, strPathName, nOsError);
    return outcome;
}

// Reads the opened file into the emptied document.
OPEN_OUTCOME ReadOpened(CKorvaneDoc& doc, CFile& file, const std::string& strPathName) {
    doc.DeleteContents();
    OpenStatus status = OpenStatus::opened;
    int nOsError = 0;
    try {
        if (file.GetLength() == 0) {
            status = OpenStatus::empty;
        } else {
            CArchive ar(&file, CArchive::load);
            doc.Serialize(ar);
        }
        doc.SetPathName(strPathName);
        doc.SetFileIdentity(file.GetIdentity());
        OPEN_OUTCOME outcome{status, 0, doc.m_dwStoredChecksum, doc.m_dwChecksum};
        if (doc.m_bHasStoredChecksum && doc.m_dwStoredChecksum != doc.m_dwChecksum)
            outcome.status = OpenStatus::checksumMismatch;
        return outcome;
    } catch (const CArchiveException&) {
        status = OpenStatus::notADesign;
    } catch (const CFileException& e) {
        status = OpenStatus::readError;
        nOsError = e.m_lOsError;
    } catch (const CMemoryException&) {
        status = OpenStatus::tooLarge;
    } catch (const std::bad_alloc&) {
        status = OpenStatus::tooLarge;
    }
    file.Close();
    doc.OnNewDocument();
    return Failure(doc, strPathName, status, nOsError);
}

// A read of all the bytes that failed: too long, a file too long; otherwise a read error.
OPEN_OUTCOME ReadWholeFailure(CKorvaneDoc& doc, const std::string& strPathName, int nError) {
    doc.OnNewDocument();
    if (nError == kTooLong)
        return Failure(doc, strPathName, OpenStatus::tooLarge);
    return Failure(doc, strPathName, OpenStatus::readError, nError);
}

} // namespace

std::string_view OutcomeCode(OpenStatus status) {
    switch (status) {
    case OpenStatus::opened:
    case OpenStatus::checksumMismatch:
        break;
    case OpenStatus::empty:
        return "empty";
    case OpenStatus::cannotOpen:
        return "cannot-open";
    case OpenStatus::notADesign:
        return "unexpected-format";
    case OpenStatus::tooLarge:
        return "too-large";
    case OpenStatus::readError:
        return "read-error";
    }
    return {};
}

CMessage OutcomeMessage(const OPEN_OUTCOME& outcome, std::string_view strFile) {
    switch (outcome.status) {
    case OpenStatus::opened:
        break;
    case OpenStatus::checksumMismatch:
        return ChecksumMismatchMessage(outcome.dwStoredChecksum, outcome.dwComputedChecksum);
    case OpenStatus::empty:
        return CMessage(MessageId::emptyFile);
    case OpenStatus::cannotOpen:
        return CannotOpenMessage(strFile, SystemErrorText(outcome.nOsError));
    case OpenStatus::notADesign:
        return CMessage(MessageId::unexpectedFileFormat);
    case OpenStatus::tooLarge:
        return CMessage(MessageId::failedToOpenDocument);
    case OpenStatus::readError:
        return CannotReadMessage(strFile, SystemErrorText(outcome.nOsError));
    }
    return {};
}

bool RequireDesign(CKorvaneDoc& doc, const OPEN_OUTCOME& outcome, std::string_view strFile) {
    if (outcome.status == OpenStatus::empty)
        doc.GetMessageBox().Show(kAppTitle, OutcomeMessage(outcome, strFile),
                                 MessageIcon::exclamation);
    return outcome.HasDesign();
}

OpenResult ResultOf(const OPEN_OUTCOME& outcome) {
    if (outcome.IsOpened())
        return OpenResult::opened;
    return outcome.status == OpenStatus::cannotOpen ? OpenResult::cannotOpen : OpenResult::failed;
}

OPEN_OUTCOME OpenDocumentFile(CKorvaneDoc& doc, const std::string& strPathName) {
    CFile file;
    if (!file.OpenForReading(strPathName))
        return Failure(doc, strPathName, OpenStatus::cannotOpen, file.m_nOsError);
    // The system's 0 is no proof of an empty file: its bytes are read as standard input's
    // are, under the same cap, and only a file with none is empty.
    if (file.GetLength() == 0) {
        if (const int nError = file.ReadWhole(kMaxInputLength); nError != 0)
            return ReadWholeFailure(doc, strPathName, nError);
    }
    return ReadOpened(doc, file, strPathName);
}

OPEN_OUTCOME OpenMemory(CKorvaneDoc& doc, const std::string& strPathName, const std::uint8_t* pData,
                        std::size_t nSize) {
    // Too long, it is a file too long, refused before a byte of it is decoded.
    if (nSize > kMaxInputLength) {
        doc.OnNewDocument();
        return Failure(doc, strPathName, OpenStatus::tooLarge);
    }
    CFile file;
    file.OpenMemory(pData, nSize, strPathName);
    return ReadOpened(doc, file, strPathName);
}

OPEN_OUTCOME OpenStandardInput(CKorvaneDoc& doc) {
    const std::string strName(kStandardInputName);
    std::string bytes;
    int nError = 0;
    try {
        nError = ReadAllOfDescriptor(0, kMaxInputLength, bytes);
    } catch (const std::bad_alloc&) {
        nError = kTooLong;
    }
    if (nError != 0)
        return ReadWholeFailure(doc, strName, nError);
    const OPEN_OUTCOME outcome =
        OpenMemory(doc, strName, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // An output that leads to standard input's file is that file, as for a named one.
    if (outcome.IsOpened())
        doc.SetFileIdentity(IdentityOfDescriptor(0));
    return outcome;
}
