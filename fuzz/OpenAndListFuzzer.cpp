// Feeds one input through everything a front end does with a file it is given: the open
// sequence, then the listing for the screen and for an export and the elevation profile with
// its picture, each from elevation 1 and from an elevation taken from the input. A crash, a
// sanitizer report or a broken document invariant (abort) is a finding.
#include "document/OpenDocument.h"
#include "listing/TrackListing.h"
#include "platform/StdioFile.h"
#include "platform/Utf8.h"
#include "profile/DesignJson.h"
#include "profile/ProfileSvg.h"
#include "support/DiscardingSinks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Require(bool bHolds, const char* pszWhat) {
    if (!bHolds) {
        std::fprintf(stderr, "broken invariant: %s\n", pszWhat);
        std::abort();
    }
}

// The core opens paths only; a memory file under /proc/self/fd is a real path to it
// without touching the disk, and it vanishes with the process.
int MemoryFile() {
    static int fd = [] {
        int f = memfd_create("design.td4", MFD_CLOEXEC);
        Require(f >= 0, "memfd_create");
        return f;
    }();
    return fd;
}

void CheckDocument(const CKorvaneDoc& doc) {
    Require(doc.m_nDataAlloc % CKorvaneDoc::kDataGrowth == 0, "allocation in whole steps");
    Require(doc.m_nDataAlloc <= CKorvaneDoc::kMaxDataAlloc, "allocation within the cap");
    Require(doc.m_nSegments >= 0, "segment count not negative");
    if (doc.m_pTrackData == nullptr) {
        Require(doc.m_nDataSize == 0 && doc.m_nDataAlloc == 0, "no image, no sizes");
        Require(doc.m_nSegments == 0 && doc.m_pSegments == nullptr, "no image, no records");
        return;
    }
    Require(doc.m_nDataSize < doc.m_nDataAlloc, "one spare byte");
    Require(doc.m_nSegments == 0 || doc.m_pSegments != nullptr, "records for every segment");
    // Two bytes per entry, all inside the image.
    Require(2 * static_cast<std::int64_t>(doc.m_nSegments) <= doc.m_nDataSize,
            "records come from the image");
    for (std::int32_t i = 0; i < doc.m_nSegments; ++i)
        Require(doc.m_pSegments[i].bType != 255, "no record of the end-of-track type");
}

// The profile has a line for every listing line and stands where the listing put every
// segment, and its picture can always be drawn.
void CheckProfile(const CKorvaneDoc& doc, int nStart, std::int64_t nLines) {
    const CElevationProfile profile(doc, nStart);
    Require(profile.GetLineCount() == nLines, "a profile line for every listing line");
    const std::vector<std::int32_t>& e = profile.GetBoundaries();
    for (std::int32_t i = 0; i < profile.GetSegmentCount(); ++i) {
        Require(e[i] == doc.m_pSegments[i].nStartElevation &&
                    e[i + 1] == doc.m_pSegments[i].nEndElevation,
                "the profile's elevations are the listing's");
    }
    Require(profile.Reduce(97).size() == (profile.HasSegments() ? 97u : 0u), "one pair a column");
    Require(ProfileSvg(profile, "design.td4").size() < 1024 * 1024, "a picture of bounded size");
}

// The JSON object is one line of valid UTF-8 with an object for every listing line.
void CheckJson(CKorvaneDoc& doc, int nStart, std::int64_t nLines) {
    const std::string strJson = DesignJson(doc, nStart, "design\xff.td4");
    Require(strJson.starts_with("{\"file\":") && strJson.ends_with("}"), "one object");
    Require(strJson.find('\n') == std::string::npos, "one line");
    std::uint32_t cp = 0;
    for (std::size_t i = 0, n = 0; i < strJson.size(); i += n) {
        n = DecodeUtf8(strJson, i, cp);
        Require(n > 0, "valid UTF-8");
    }
    std::int64_t nTexts = 0;
    for (std::size_t at = 0; (at = strJson.find(",\"text\":\"", at)) != std::string::npos; ++at)
        ++nTexts;
    Require(nTexts == nLines, "a JSON line for every listing line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const int fd = MemoryFile();
    Require(ftruncate(fd, 0) == 0, "ftruncate");
    if (nSize > 0)
        Require(pwrite(fd, pData, nSize, 0) == static_cast<ssize_t>(nSize), "pwrite");
    const std::string strPath = "/proc/self/fd/" + std::to_string(fd);

    DiscardingMessageBox box;
    CKorvaneDoc doc(box);
    const OpenResult result = OnOpenDocument(doc, strPath);
    Require(result != OpenResult::cannotOpen, "an existing file opens");
    CheckDocument(doc);
    if (result == OpenResult::failed) {
        Require(doc.m_pTrackData == nullptr, "a failed open leaves an empty document");
        Require(box.nShown == 1, "a failed open says so once");
    } else {
        Require(box.nShown <= 1, "at most the checksum message");
    }

    // The trailer's bytes as a signed elevation reach far outside 1 to 61, where the sums
    // wrap; the builder takes any value.
    int nDerived = static_cast<int>(nSize);
    if (nSize >= 4) {
        std::uint32_t u;
        std::memcpy(&u, pData + nSize - 4, 4);
        nDerived = static_cast<int>(u);
    }

    DiscardingScreen screen;
    CTrackListBuilder builder(doc, &screen);
    for (int nStart : {1, nDerived}) {
        box.nShown = 0;
        builder.FillTrackList(nStart, nullptr);
        Require(screen.nLines <= doc.m_nSegments, "no more lines than segments");
        CheckProfile(doc, nStart, screen.nLines);
        CheckJson(doc, nStart, screen.nLines);

        CStdioFile out;
        Require(out.Open("/dev/null", CStdioFile::modeCreate | CStdioFile::modeWrite),
                "open /dev/null");
        builder.FillTrackList(nStart, &out);
        out.Close();
        Require(box.nShown == 0, "writing to /dev/null never fails");
        CheckDocument(doc);
    }

    // Nothing the program does writes the file it reads.
    std::vector<std::uint8_t> after(nSize);
    Require(pread(fd, after.data(), nSize, 0) == static_cast<ssize_t>(nSize), "pread");
    Require(nSize == 0 || std::memcmp(after.data(), pData, nSize) == 0, "input unchanged");
    return 0;
}
