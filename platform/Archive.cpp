/*
 * Serves bytes and DWORDs from a block buffer over a CFile. Unread bytes lie from m_pCur up to
 * m_pMax, and the readers call FillBuffer when too few are left. It keeps those bytes, adds more
 * from the file and throws if there are still not enough.
 */
#include "platform/Archive.h"

#include <algorithm>
#include <cstring>

CArchive::CArchive(CFile* pFile, Mode nMode) : m_pFile(pFile), m_nMode(nMode) {
    if (m_nMode == load)
        m_pBuffer = std::make_unique<std::uint8_t[]>(kBufferSize);
}

CArchive& CArchive::operator>>(std::uint32_t& dw) {
    if (m_pMax - m_pCur < 4)
        FillBuffer(4);
    dw = static_cast<std::uint32_t>(m_pCur[0]) | static_cast<std::uint32_t>(m_pCur[1]) << 8 |
         static_cast<std::uint32_t>(m_pCur[2]) << 16 | static_cast<std::uint32_t>(m_pCur[3]) << 24;
    m_pCur += 4;
    return *this;
}

std::size_t CArchive::Read(std::uint8_t* pDest, std::size_t nCount) {
    std::size_t nCopied = 0;
    while (nCopied < nCount) {
        if (m_pCur == m_pMax) {
            try {
                FillBuffer(1);
            } catch (const CArchiveException&) {
                // The end of the data becomes a short count here; other exceptions pass through.
                break;
            }
        }
        std::size_t nTake = std::min(nCount - nCopied, static_cast<std::size_t>(m_pMax - m_pCur));
        std::memcpy(pDest + nCopied, m_pCur, nTake);
        m_pCur += nTake;
        nCopied += nTake;
    }
    return nCopied;
}

void CArchive::FillBuffer(std::size_t nNeeded) {
    if (m_nMode != load)
        throw CArchiveException(CArchiveException::none);
    std::uint8_t* pStart = m_pBuffer.get();
    std::size_t nHave = static_cast<std::size_t>(m_pMax - m_pCur);
    // With 3 bytes left of a DWORD, they move to the front and the file's next bytes follow them.
    if (nHave > 0)
        std::memmove(pStart, m_pCur, nHave);
    while (nHave < nNeeded) {
        std::size_t nRead = m_pFile->Read(pStart + nHave, kBufferSize - nHave);
        if (nRead == 0)
            break;
        nHave += nRead;
    }
    // Set before the throw, so leftover bytes can still be read.
    m_pCur = pStart;
    m_pMax = pStart + nHave;
    if (nHave < nNeeded)
        throw CArchiveException(CArchiveException::endOfFile);
}
