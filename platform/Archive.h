// A buffered byte source over a CFile: bytes and little-endian DWORDs in file order, taken
// one at a time from a read buffer that is refilled in blocks.
#pragma once

#include "platform/Exceptions.h"
#include "platform/File.h"

#include <cstdint>
#include <memory>

class CArchive {
public:
    enum Mode { load, store };
    static constexpr std::size_t kBufferSize = 64 * 1024;

    CArchive(CFile* pFile, Mode nMode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_nMode == load; }
    CFile* GetFile() const { return m_pFile; }

    // Throws CArchiveException(endOfFile) when fewer bytes remain than the value needs.
    CArchive& operator>>(std::uint8_t& b) {
        if (m_pCur == m_pMax)
            FillBuffer(1);
        b = *m_pCur++;
        return *this;
    }
    CArchive& operator>>(std::uint32_t& dw);

    // Up to nCount bytes from the read buffer into pDest, refilling it as needed; fewer only
    // at the end of the data. Returns how many were copied.
    std::size_t Read(std::uint8_t* pDest, std::size_t nCount);

private:
    // Makes at least nNeeded bytes available at m_pCur, or throws.
    void FillBuffer(std::size_t nNeeded);

    CFile* m_pFile;
    Mode m_nMode;
    std::unique_ptr<std::uint8_t[]> m_pBuffer;
    const std::uint8_t* m_pCur = nullptr;
    const std::uint8_t* m_pMax = nullptr;
};
