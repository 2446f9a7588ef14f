#include "document/KorvaneDoc.h"

#include "platform/Path.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

// Format notes.
// A .td4 file is a run of groups followed by a 4-byte little-endian checksum. A control
// byte 0..127 copies the next c+1 bytes; 128..255 (read as -128..-1) repeats the next byte
// 1-c times. Every byte of the groups is folded into the checksum once, a run's value byte
// included, and the result less 108156 must equal the trailer.
constexpr std::uint32_t kChecksumBias = 108156;

constexpr std::int32_t kListOffsetByte = 7;
constexpr std::uint8_t kListOffsetFlag = 0x04;
constexpr std::int32_t kListStartShort = 56;
constexpr std::int32_t kListStartLong = 196;

} // namespace

CKorvaneDoc::CKorvaneDoc(CMessageBox& messages)
    : m_dwChecksum(0), m_nSegments(0), m_pSegments(nullptr), m_nDataSize(0), m_nDataAlloc(0),
      m_pTrackData(nullptr), m_messages(messages) {}

CKorvaneDoc::~CKorvaneDoc() {
    DeleteContents();
}

void CKorvaneDoc::DeleteContents() {
    std::vector<std::uint8_t>().swap(m_image);
    m_pTrackData = nullptr;
    m_segments.reset();
    m_pSegments = nullptr;
    m_nSegments = 0;
    m_nDataAlloc = 0;
    m_nDataSize = 0;
    m_dwStoredChecksum = 0;
    m_bHasStoredChecksum = false;
}

bool CKorvaneDoc::OnNewDocument() {
    DeleteContents();
    m_strPathName.clear();
    m_strTitle.clear();
    m_idFile = {};
    return true;
}

void CKorvaneDoc::SetPathName(const std::string& strPathName) {
    m_strPathName = strPathName;
    m_strTitle = std::string(FileNameOfPath(strPathName));
}

bool CKorvaneDoc::ReserveData(std::int32_t n) {
    if (n < 0 || n >= kDataGrowth)
        return false;
    if (m_nDataSize + n < m_nDataAlloc) {
        m_nDataSize += n;
        return true;
    }
    if (m_nDataAlloc > kMaxDataAlloc - kDataGrowth)
        return false;
    // The vector's own growth is geometric; a failed one leaves it as it was.
    try {
        m_image.resize(static_cast<std::size_t>(m_nDataAlloc) + kDataGrowth);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_pTrackData = m_image.data();
    m_nDataAlloc += kDataGrowth;
    m_nDataSize += n;
    return true;
}

void CKorvaneDoc::UpdateChecksum(std::uint32_t* pdwChecksum, std::uint8_t b) {
    // The byte is added to the low 8 bits only: no carry reaches bit 8.
    std::uint32_t s = *pdwChecksum;
    if constexpr (std::endian::native == std::endian::little) {
        // The same sum as an 8-bit add on the value's first byte, which compilers turn into
        // one byte-wide add: the fold is the longest chain in decoding.
        std::uint8_t lo;
        std::memcpy(&lo, &s, 1);
        lo = static_cast<std::uint8_t>(lo + b);
        std::memcpy(&s, &lo, 1);
    } else {
        s = (s & 0xFFFFFF00u) | ((s + b) & 0xFFu);
    }
    *pdwChecksum = std::rotl(s, 3);
}

void CKorvaneDoc::Serialize(CArchive& ar) {
    if (!ar.IsLoading())
        return;

    std::uint32_t dwChecksum = 0;
    std::int64_t nConsumed = 0;
    const std::int64_t nLimit = static_cast<std::int64_t>(ar.GetFile()->GetLength()) - 4;
    std::int32_t nWritePos = 0;

    // The end test comes only after whole groups, so the last group may run into the
    // trailer; the trailer read then finds too few bytes and the open fails.
    while (nConsumed < nLimit) {
        std::uint8_t bControl;
        ar >> bControl;
        UpdateChecksum(&dwChecksum, bControl);
        ++nConsumed;

        if (bControl < 0x80) {
            const std::int32_t n = bControl + 1;
            if (!ReserveData(n))
                throw CMemoryException();
            nConsumed += n;
            std::uint8_t* pOut = m_pTrackData + nWritePos;
            if (ar.Read(pOut, static_cast<std::size_t>(n)) != static_cast<std::size_t>(n))
                throw CArchiveException(CArchiveException::endOfFile);
            for (std::int32_t i = 0; i < n; ++i)
                UpdateChecksum(&dwChecksum, pOut[i]);
            nWritePos += n;
        } else {
            const std::int32_t n = 1 - static_cast<std::int8_t>(bControl);
            if (!ReserveData(n))
                throw CMemoryException();
            std::uint8_t b;
            ar >> b;
            UpdateChecksum(&dwChecksum, b);
            ++nConsumed;
            std::fill_n(m_pTrackData + nWritePos, n, b);
            nWritePos += n;
        }
    }

    m_dwChecksum = dwChecksum - kChecksumBias;

    std::uint32_t dwTrailer;
    ar >> dwTrailer;
    m_dwStoredChecksum = dwTrailer;
    m_bHasStoredChecksum = true;
    if (dwTrailer != m_dwChecksum) {
        m_messages.Show(kChecksumCaption, ChecksumMismatchMessage(dwTrailer, m_dwChecksum),
                        MessageIcon::information);
    }

    BuildSegmentList();
}

void CKorvaneDoc::BuildSegmentList() {
    m_nSegments = 0;
    if (m_pTrackData == nullptr)
        return;

    // Only whole entries inside the image count; a list without its end-of-track entry
    // ends with the last whole entry.
    std::int32_t nStart = 0;
    std::int32_t nCount = 0;
    if (m_nDataSize > kListOffsetByte) {
        nStart =
            (m_pTrackData[kListOffsetByte] & kListOffsetFlag) ? kListStartLong : kListStartShort;
        for (std::int32_t nPos = nStart;
             nPos + 1 < m_nDataSize && m_pTrackData[nPos] != SEGMENT_END_OF_TRACK; nPos += 2)
            ++nCount;
    }

    // A list stored from inside the station: bring the entries from the last one that is
    // not a middle station onwards to the front. One made only of middle stations stays
    // as stored (it would come round to that after nCount moves).
    std::uint8_t* pList = m_pTrackData + nStart;
    if (nCount > 0 && pList[0] == SEGMENT_MIDDLE_STATION) {
        std::int32_t nLast = nCount - 1;
        while (nLast >= 0 && pList[2 * nLast] == SEGMENT_MIDDLE_STATION)
            --nLast;
        if (nLast > 0)
            std::rotate(pList, pList + 2 * nLast, pList + 2 * nCount);
    }

    m_segments.reset();
    m_pSegments = nullptr;
    // Left unset: every record is written below.
    m_segments.reset(new TRACK_SEGMENT[static_cast<std::size_t>(nCount)]);
    m_pSegments = m_segments.get();
    for (std::int32_t i = 0; i < nCount; ++i)
        m_pSegments[i] = {pList[2 * i], pList[2 * i + 1], 0, 0};
    m_nSegments = nCount;
}
