// The one document: the expanded track design image of the open .td4 file and the segment
// records derived from it. Nothing here ever writes a track design file.
#pragma once

#include "platform/Archive.h"
#include "platform/FileIdentity.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One working record per track segment.
struct TRACK_SEGMENT {
    std::uint8_t bType;           // segment type; never 255
    std::uint8_t bFlags;          // segment flags, as stored
    std::int32_t nStartElevation; // filled by the listing on every pass
    std::int32_t nEndElevation;   // filled by the listing on every pass
};

// The extension of a track design file's name, matched in any case.
inline constexpr std::string_view kDesignExtension = ".td4";

// Segment types the program treats apart from the others.
constexpr std::uint8_t SEGMENT_END_STATION = 1;
constexpr std::uint8_t SEGMENT_MIDDLE_STATION = 3; // 1 to 3 are the station pieces
constexpr std::uint8_t SEGMENT_BRAKES = 99;
constexpr std::uint8_t SEGMENT_BOOSTER = 100;
constexpr std::uint8_t SEGMENT_END_OF_TRACK = 255; // ends the list; never a record

class CKorvaneDoc {
public:
    // Growth step of the image block; the block always keeps one spare byte. This is the
    // block's size as the document counts it (m_nDataAlloc); the memory under it grows by
    // more at a time, so that a large image is not copied once per step.
    static constexpr std::int32_t kDataGrowth = 1024;
    // A run group turns 2 bytes of file into 129 bytes of image, so a small file could ask
    // for gigabytes. Real designs are a few KiB; 8 MiB still holds over four million
    // segments, and bounds what any file can make either program hold (the image, 12 bytes
    // of record per 2 bytes of it, and the window's lines). A reservation past it fails.
    static constexpr std::int32_t kMaxDataAlloc = 8 * 1024 * 1024;
    // The bytes of the image that hold the header fields' codes.
    static constexpr std::int32_t kRideTypeByte = 0;
    static constexpr std::int32_t kVehicleTypeByte = 1;
    static constexpr std::int32_t kOperatingModeByte = 6;
    // The image bytes the header fields need. A shorter image is kept as read but has
    // nothing to show: it lists like no image at all.
    static constexpr std::int32_t kHeaderSize = kOperatingModeByte + 1;

    explicit CKorvaneDoc(CMessageBox& messages);
    CKorvaneDoc(const CKorvaneDoc&) = delete;
    CKorvaneDoc& operator=(const CKorvaneDoc&) = delete;
    virtual ~CKorvaneDoc();

    // Reads a whole .td4 file from a loading archive; a storing archive writes nothing.
    // Raises CArchiveException when the data run out and CMemoryException when the image
    // or the records cannot be had; the open sequence reports both.
    virtual void Serialize(CArchive& ar);
    // Releases both buffers; m_dwChecksum keeps its value.
    virtual void DeleteContents();
    // Empties the document and forgets its file: the untitled state.
    virtual bool OnNewDocument();

    // Room for n more image bytes, growing the block by one step when needed. On false
    // nothing has changed and the old block is still valid.
    bool ReserveData(std::int32_t n);
    static void UpdateChecksum(std::uint32_t* pdwChecksum, std::uint8_t b);
    void BuildSegmentList();

    // Whether the image holds the header fields, and so has anything to show.
    bool HasHeader() const { return m_pTrackData != nullptr && m_nDataSize >= kHeaderSize; }

    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the full path and takes the title from its file name.
    void SetPathName(const std::string& strPathName);
    // The file the design was read from, whatever name leads to it now: no export may
    // write into it.
    const FILE_IDENTITY& GetFileIdentity() const { return m_idFile; }
    void SetFileIdentity(const FILE_IDENTITY& id) { m_idFile = id; }
    const std::string& GetTitle() const { return m_strTitle; }
    CMessageBox& GetMessageBox() const { return m_messages; }

    std::uint32_t m_dwChecksum;           // checksum of the last read, after the final subtraction
    std::uint32_t m_dwStoredChecksum = 0; // the trailer the file holds after its groups
    bool m_bHasStoredChecksum = false;    // false for an empty file, which has no trailer
    std::int32_t m_nSegments;             // records at m_pSegments; 0 when there are none
    TRACK_SEGMENT* m_pSegments;           // in list order, after the station rotation
    std::int32_t m_nDataSize;             // image bytes written
    std::int32_t m_nDataAlloc;            // bytes allocated for the image (a multiple of 1024)
    std::uint8_t* m_pTrackData;           // the track design image; null when there is none

private:
    // What m_pTrackData and m_pSegments point into: the document owns both through these,
    // and readers only ever see the two pointers.
    std::vector<std::uint8_t> m_image; // m_nDataAlloc bytes
    std::unique_ptr<TRACK_SEGMENT[]> m_segments;

    CMessageBox& m_messages;
    std::string m_strPathName;
    std::string m_strTitle;
    FILE_IDENTITY m_idFile;
};
