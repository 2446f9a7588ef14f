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
        Report(doc, "Cannot open " + strPathName + ".\n" + SystemErrorText(file.m_nOsError) + ".");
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
        return OpenResult::opened;
    } catch (const CArchiveException&) {
        strFailure = "Unexpected file format.";
    } catch (const CFileException& e) {
        strFailure = "Cannot read " + strPathName + ".\n" + SystemErrorText(e.m_lOsError) + ".";
    } catch (const CMemoryException&) {
        strFailure = "Failed to open document.";
    } catch (const std::bad_alloc&) {
        strFailure = "Failed to open document.";
    }
    file.Close();
    doc.OnNewDocument();
    Report(doc, strFailure);
    return OpenResult::failed;
}
