#include "platform/SaveFile.h"

#include "platform/NewFile.h"
#include "platform/Path.h"
#include "platform/SaveFileSystem.h"

#include <cerrno>
#include <utility>

using namespace savefile;

std::pair<std::string, std::string> savefile::SplitPath(const std::string& strPath) {
    const std::string_view name = FileNameOfPath(strPath);
    const std::size_t nFolder = strPath.size() - name.size();
    if (nFolder == 0)
        return {std::string("."), std::string(name)};
    // Without the separator, unless it is the root.
    return {strPath.substr(0, nFolder > 1 ? nFolder - 1 : nFolder), std::string(name)};
}

CSaveFile::~CSaveFile() {
    Abort();
}

CSaveFile::Status CSaveFile::Fail(Status status, int nOsError) {
    m_nOsError = nOsError;
    return status;
}

bool CSaveFile::IsKept(const FILE_IDENTITY& id) const {
    for (const FILE_IDENTITY& kept : m_keep) {
        if (IsSameFile(id, kept))
            return true;
    }
    return false;
}

bool CSaveFile::HasRefusedExtension(const std::string& strTarget) const {
    return HasDesignExtension(strTarget);
}

void CSaveFile::CloseOut() {
    if (m_fdOut >= 0)
        CloseFd(m_fdOut);
    m_fdOut = -1;
}

// The new file's name is no longer ours to remove: it is in place, or gone.
void CSaveFile::ClearNew() {
    m_strNew.clear();
#ifndef _WIN32
    ForgetNewFile(m_nPendingSlot);
#endif
}

void CSaveFile::Abort() {
    m_file.reset();
    // An empty file that was being filled is empty again.
    if (m_bFilling && m_fdOut >= 0)
        EmptyFd(m_fdOut);
    m_bFilling = false;
    if (m_fdNew >= 0)
        CloseFd(m_fdNew);
    m_fdNew = -1;
    if (!m_strNew.empty())
        RemoveFile(m_strNew);
    ClearNew();
    CloseOut();
    m_bDirect = false;
    m_bReplace = false;
}

CSaveFile::Status CSaveFile::Open(const std::string& strPath, std::vector<FILE_IDENTITY> keep,
                                  unsigned nType, bool bFillEmptyFile) {
    Abort();
    m_keep = std::move(keep);
    m_nType = nType;
    m_bFillEmptyFile = bFillEmptyFile;
    m_nOsError = 0;
    m_strKeptFileMovedTo.clear();
    if (strPath.empty())
        return Fail(cannotCreate, ENOENT);
    return OpenOut(strPath);
}

CSaveFile::Status CSaveFile::Commit() {
    if (!m_file)
        return Fail(cannotWrite, EBADF);
    try {
        m_file->Close();
    } catch (const CFileException& e) {
        Abort();
        return Fail(cannotWrite, e.m_lOsError);
    }
    m_file.reset();

    // A file filled where it stands is on the disk before it counts as written.
    if (m_bFilling && SyncFd(m_fdOut) != 0 && errno != EINVAL) {
        const int nError = errno;
        Abort();
        return Fail(cannotWrite, nError);
    }
    m_bFilling = false;
    if (m_bDirect) {
        const int fd = m_fdOut;
        m_fdOut = -1;
        m_bDirect = false;
        if (CloseFd(fd) != 0)
            return Fail(cannotWrite, errno);
        return ok;
    }

    // On the disk before it takes OUT's place, so that a crash leaves the old text or the
    // new, never an empty file.
    if (SyncFd(m_fdNew) != 0 && errno != EINVAL) {
        const int nError = errno;
        Abort();
        return Fail(cannotWrite, nError);
    }
    const int fd = m_fdNew;
    m_fdNew = -1;
    if (CloseFd(fd) != 0) {
        const int nError = errno;
        Abort();
        return Fail(cannotWrite, nError);
    }
    const Status status = PutInPlace();
    Abort();
    return status;
}
