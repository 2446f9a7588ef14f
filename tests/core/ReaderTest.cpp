#include "document/OpenDocument.h"
#include "platform/Archive.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using td4::Bytes;
using ::testing::HasSubstr;

namespace {

constexpr const char* kMismatchCaption = "Debug Message (non-fatal error)";

class ReaderTest : public ::testing::Test {
protected:
    // The design from memory: the reader's tests need no file system.
    OpenResult Open(const Bytes& bytes, const std::string& name = "design.td4") {
        return OnOpenMemory(doc, name, bytes.data(), bytes.size());
    }
    Bytes Image() const { return Bytes(doc.m_pTrackData, doc.m_pTrackData + doc.m_nDataSize); }
    std::vector<td4::Segment> Segments() const {
        std::vector<td4::Segment> out;
        for (int i = 0; i < doc.m_nSegments; ++i)
            out.push_back({doc.m_pSegments[i].bType, doc.m_pSegments[i].bFlags});
        return out;
    }
    // An image whose list starts at byte 56 and holds exactly these bytes.
    static Bytes ListImage(const Bytes& list) {
        Bytes image(56, 0);
        image.insert(image.end(), list.begin(), list.end());
        return image;
    }

    TempDir dir;
    RecordingMessageBox box;
    // Refers to box, so box must be declared before it.
    CKorvaneDoc doc{box};
};

} // namespace

// Each step adds the byte to the low byte, drops the carry and rotates all 32 bits left by 3. For
// 0x1F, 0xF0 the first step leaves 0xF8; 0xF8 + 0xF0 is 0x1E8, of which 0xE8 stays, and the
// rotation gives 0x740.
TEST(Checksum, FoldsIntoTheLowByteWithoutCarryThenRotates) {
    struct Case {
        Bytes bytes;
        std::uint32_t folded;
    } cases[] = {
        {{0x61, 0x62, 0x63}, 0x0000DD98},
        {{0x1F, 0xF0}, 0x00000740}, // 0x1F + 0xF0 carries nothing into bit 8
        {{}, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t s = 0;
        for (std::uint8_t b : c.bytes)
            CKorvaneDoc::UpdateChecksum(&s, b);
        EXPECT_EQ(s, c.folded);
    }
    // The finished checksum is the folded value plus 0xFFFE5984, modulo 2^32: 0xDD98 becomes
    // 0xFFFF371C.
    EXPECT_EQ(td4::Checksum({0x61, 0x62, 0x63}), 0xFFFF371Cu);
    std::uint32_t high = 0xE0000001;
    CKorvaneDoc::UpdateChecksum(&high, 0);
    EXPECT_EQ(high, 0x0000000Fu) << "bits 31 to 29 come round to bits 2 to 0";
}

// A group byte n below 0x80 is followed by n + 1 literal bytes; from 0x80 on, the next byte is
// repeated 257 - n times, so 0xFE gives 3 and 0x80 gives 129. The last four bytes are the
// checksum, low byte first, taken over the packed groups and not over the image.
TEST_F(ReaderTest, ExpandsGroupsAndChecksTheTrailer) {
    struct Case {
        const char* what;
        Bytes file;
        Bytes image;
    } cases[] = {
        {"no group", {0x84, 0x59, 0xFE, 0xFF}, {}},
        {"literal", {0x02, 0x61, 0x62, 0x63, 0x1C, 0x57, 0xFF, 0xFF}, {0x61, 0x62, 0x63}},
        {"run", {0xFE, 0x41, 0x0C, 0x93, 0xFE, 0xFF}, {0x41, 0x41, 0x41}},
        {"0x80 run", td4::WithTrailer({0x80, 0x07}), Bytes(129, 0x07)},
        {"0x81 run", td4::WithTrailer({0x81, 0x07}), Bytes(128, 0x07)},
        {"0xFF run", td4::WithTrailer({0xFF, 0x07}), Bytes(2, 0x07)},
        {"0x7F literal", td4::WithTrailer([] {
             Bytes b{0x7F};
             b.insert(b.end(), 128, 0x09);
             return b;
         }()),
         Bytes(128, 0x09)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.shown.clear();
        ASSERT_EQ(Open(c.file), OpenResult::opened);
        EXPECT_TRUE(box.shown.empty());
        EXPECT_EQ(Image(), c.image);
        // A file without groups allocates no image, so the pointer stays null.
        EXPECT_EQ(doc.m_pTrackData == nullptr, c.image.empty());
    }
}

TEST_F(ReaderTest, MismatchIsReportedAndTheFileStillOpens) {
    // Four zero bytes are a trailer of 0 and no groups. "Expected" is the value stored in the
    // file, "Actual" the one calculated, here that of no bytes.
    ASSERT_EQ(Open({0, 0, 0, 0}), OpenResult::opened);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, kMismatchCaption);
    EXPECT_EQ(box.shown[0].text,
              "Checksum calculation failed.\nExpected = 0x00000000\nActual = 0xfffe5984");
    EXPECT_EQ(box.shown[0].icon, MessageIcon::information);
    EXPECT_EQ(doc.m_pTrackData, nullptr);
    EXPECT_EQ(doc.m_pSegments, nullptr);

    box.shown.clear();
    Bytes groups = td4::EncodeGroups(td4::MakeImage({.segments = {{0, 0}, {4, 0x80}}}));
    // The wrong trailer does not stop the segments from being read.
    ASSERT_EQ(Open(td4::WithTrailer(groups, 0x12345678)), OpenResult::opened);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_THAT(box.shown[0].text, HasSubstr("Expected = 0x12345678"));
    EXPECT_EQ(doc.m_nSegments, 2);
    EXPECT_EQ(doc.GetTitle(), "design.td4");
}

TEST_F(ReaderTest, DataThatRunOutFailTheOpen) {
    // The last four bytes belong to the trailer and no group may reach into them. In the fifth
    // case seven bytes leave three for groups, but 0x02 needs four: itself and three literals.
    const Bytes cases[] = {
        {0x00},
        {0x00, 0x00},
        {0x00, 0x00, 0x00},
        {0x7F, 1, 2, 3, 4, 5, 6, 7},       // the group claims more than the file holds
        {0x02, 0x61, 0x62, 0x63, 0, 0, 0}, // the group ends one byte into the trailer
        {0xFF, 0x41, 0, 0, 0},             // a run group's value byte is the trailer's
    };
    for (const Bytes& file : cases) {
        SCOPED_TRACE(file.size());
        // Opening a valid file first gives the document a name, so the check below can see that
        // the failed read took it away.
        ASSERT_EQ(Open({0x84, 0x59, 0xFE, 0xFF}, "first.td4"), OpenResult::opened);
        box.shown.clear();
        EXPECT_EQ(Open(file), OpenResult::failed);
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].text, "Unexpected file format.");
        EXPECT_EQ(box.shown[0].caption, "Vyx Track Korvane");
        EXPECT_EQ(doc.m_pTrackData, nullptr);
        EXPECT_EQ(doc.m_nDataSize, 0);
        EXPECT_EQ(doc.GetPathName(), "") << "a failed read leaves an untitled document";
    }
}

// The decoder's bounds come from the length at the open; bytes appended after it (a
// download still arriving, a copy in progress) are never read, so the file decodes as the
// length said, however the appended bytes would have read.
TEST_F(ReaderTest, AFileThatGrowsAfterTheOpenIsReadAsItsLengthSaid) {
    const Bytes design = td4::EncodeDesign({.segments = {{0, 0}, {4, 0x80}}});
    struct Case {
        const char* what;
        Bytes file;
        Bytes appended;
        bool bOpens;
    } cases[] = {
        // The last group runs into the trailer: four more bytes would complete it.
        {"cut short, then completed",
         {0x02, 0x61, 0x62, 0x63, 0, 0, 0},
         {0x11, 0x22, 0x33, 0x44},
         false},
        // A run group's value byte is the trailer's first.
        {"run cut short, then completed", {0xFF, 0x41, 0, 0, 0}, Bytes(8, 0), false},
        // A whole design followed by a literal group that would add to its image.
        {"whole, then more groups", design, {0x01, 0x61, 0x62, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Write("growing.td4", c.file);
        CFile file;
        ASSERT_TRUE(file.OpenForReading(path));
        {
            std::FILE* pAppend = std::fopen(path.c_str(), "ab");
#ifdef _WIN32
            // Others may read the open design but not write it: it cannot grow.
            EXPECT_EQ(pAppend, nullptr);
            if (pAppend != nullptr)
                std::fclose(pAppend);
            continue;
#endif
            ASSERT_NE(pAppend, nullptr);
            ASSERT_EQ(std::fwrite(c.appended.data(), 1, c.appended.size(), pAppend),
                      c.appended.size());
            ASSERT_EQ(std::fclose(pAppend), 0);
        }
        doc.DeleteContents();
        bool bOpened = true;
        try {
            CArchive ar(&file, CArchive::load);
            doc.Serialize(ar);
        } catch (const CArchiveException&) {
            bOpened = false;
        }
        EXPECT_EQ(bOpened, c.bOpens);
        Bytes buffer(16);
        EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 0u) << "nothing past the length";
        if (c.bOpens) {
            CKorvaneDoc whole(box);
            ASSERT_EQ(OnOpenDocument(whole, dir.Write("whole.td4", c.file)), OpenResult::opened);
            EXPECT_EQ(Image(), Bytes(whole.m_pTrackData, whole.m_pTrackData + whole.m_nDataSize));
            EXPECT_EQ(doc.m_nSegments, 2);
        }
    }
}

// A design read from memory is read as the file of the same bytes is: the same outcome,
// messages, image, records and names.
TEST_F(ReaderTest, MemoryAndFileReadAlike) {
    Bytes longest(2 * static_cast<std::size_t>(CKorvaneDoc::kMaxDataAlloc) + 5, 0);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a design", td4::EncodeDesign({.segments = {{3, 0}, {1, 8}, {4, 0x80}, {2, 8}}})},
        {"a mismatch", td4::WithTrailer(td4::EncodeGroups(td4::MakeImage({})), 7)},
        {"cut short", {0x7F, 1, 2, 3}},
        {"empty", {}},
        {"no group", {0x84, 0x59, 0xFE, 0xFF}},
        {"longer than any design", longest},
    };
    const auto image = [](const CKorvaneDoc& d) {
        return Bytes(d.m_pTrackData, d.m_pTrackData + d.m_nDataSize);
    };
    const auto records = [](const CKorvaneDoc& d) {
        std::vector<td4::Segment> out;
        for (std::int32_t i = 0; i < d.m_nSegments; ++i)
            out.push_back({d.m_pSegments[i].bType, d.m_pSegments[i].bFlags});
        return out;
    };
    const auto texts = [](const RecordingMessageBox& b) {
        std::vector<std::string> out;
        for (const auto& m : b.shown)
            out.push_back(m.caption + ": " + m.text);
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageBox fileBox, memoryBox;
        CKorvaneDoc fromFile{fileBox}, fromMemory{memoryBox};
        const std::string path = dir.Write("same.td4", c.bytes);
        EXPECT_EQ(OnOpenMemory(fromMemory, path, c.bytes.data(), c.bytes.size()),
                  OnOpenDocument(fromFile, path));
        EXPECT_EQ(texts(memoryBox), texts(fileBox));
        EXPECT_EQ(image(fromMemory), image(fromFile));
        EXPECT_EQ(fromMemory.m_nDataAlloc, fromFile.m_nDataAlloc);
        EXPECT_EQ(records(fromMemory), records(fromFile));
        EXPECT_EQ(fromMemory.m_dwChecksum, fromFile.m_dwChecksum);
        EXPECT_EQ(fromMemory.GetPathName(), fromFile.GetPathName());
        EXPECT_EQ(fromMemory.GetTitle(), fromFile.GetTitle());
    }
}

// Length 0 is accepted without a trailer and without a message, unlike lengths 1 to 3.
TEST_F(ReaderTest, EmptyFileOpensAsAnEmptyDocument) {
    EXPECT_EQ(Open({}), OpenResult::opened);
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(doc.m_pTrackData, nullptr);
    EXPECT_EQ(doc.GetTitle(), "design.td4");
}

TEST_F(ReaderTest, FileThatCannotBeOpenedLeavesTheDocumentAsItWas) {
    // The document must hold something recognisable, since a file that cannot be opened may not
    // disturb it.
    ASSERT_EQ(Open(td4::EncodeDesign({.segments = {{0, 0}}}), "kept.td4"), OpenResult::opened);
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.File("missing.td4"), "No such file or directory"},
        {dir.path().string(), "Is a directory"},
        {"/dev/null", "Not a regular file"}, // no length to read it by
    };
    for (const Case& c : cases) {
        box.shown.clear();
        EXPECT_EQ(OnOpenDocument(doc, c.path), OpenResult::cannotOpen);
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].text, "Cannot open " + c.path + ".\n" + c.reason + ".");
        EXPECT_EQ(doc.m_nSegments, 1);
        EXPECT_EQ(doc.GetTitle(), "kept.td4");
    }
}

// The block grows in steps of 1024 and stays at least one byte larger than the image: 1023 bytes
// fit into 1024, while 1024 bytes already take 2048.
TEST_F(ReaderTest, ImageGrowsInSteps) {
    struct Case {
        std::size_t size;
        std::int32_t alloc;
    } cases[] = {{1, 1024}, {1023, 1024}, {1024, 2048}, {1025, 2048}, {2047, 2048}, {2048, 3072}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes image(c.size);
        for (std::size_t i = 0; i < c.size; ++i)
            image[i] = static_cast<std::uint8_t>(i * 7);
        ASSERT_EQ(Open(td4::Encode(image)), OpenResult::opened);
        EXPECT_EQ(doc.m_nDataAlloc, c.alloc);
        EXPECT_EQ(Image(), image);
    }
}

TEST_F(ReaderTest, FailedGrowthChangesNothing) {
    // Fill the block up to the cap directly, then ask for more.
    while (doc.ReserveData(129)) {
    }
    const std::int32_t nSize = doc.m_nDataSize;
    const std::int32_t nAlloc = doc.m_nDataAlloc;
    const std::uint8_t* pData = doc.m_pTrackData;
    // The refusal comes with the block at exactly the cap; the second request must then leave
    // size, capacity and address alone.
    EXPECT_EQ(nAlloc, CKorvaneDoc::kMaxDataAlloc);
    EXPECT_FALSE(doc.ReserveData(129));
    EXPECT_EQ(doc.m_nDataSize, nSize);
    EXPECT_EQ(doc.m_nDataAlloc, nAlloc);
    EXPECT_EQ(doc.m_pTrackData, pData);
    EXPECT_LT(doc.m_nDataSize, doc.m_nDataAlloc);
}

// Covers a small file that expands past the cap and a file that is itself larger than the cap.
// Both fail with a message other than the one for a malformed file.
TEST_F(ReaderTest, ImagePastTheCapFails) {
    Bytes runs;
    for (int i = 0; i < 512 * 1024; ++i) { // 1 MiB of 129-byte runs: 67.6 MB of image
        runs.push_back(0x80);
        runs.push_back(0x55);
    }
    Bytes literals; // an image an eighth past the cap, in 128-byte literal groups
    while (literals.size() < CKorvaneDoc::kMaxDataAlloc + CKorvaneDoc::kMaxDataAlloc / 8) {
        literals.push_back(0x7F);
        literals.insert(literals.end(), 128, 0x33);
    }
    // Pointers spare a copy of these large vectors.
    for (const Bytes* groups : {&runs, &literals}) {
        box.shown.clear();
        EXPECT_EQ(Open(td4::WithTrailer(*groups)), OpenResult::failed);
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].text, "Failed to open document.");
        EXPECT_EQ(doc.m_pTrackData, nullptr);
    }
}

TEST_F(ReaderTest, FindsTheListFromTheOffsetFlag) {
    Bytes image(200, 0);
    image[56] = 0x04; // a segment at 56 ...
    image[57] = 0x00;
    image[58] = 0xFF;
    image[196] = 0x05; // ... and another at 196
    image[197] = 0x80;
    image[198] = 0xFF;
    // Bit 0x04 of byte 7 selects the list at 196. 0xFB below sets every bit but that one and
    // selects 56, so the other bits have no say.
    image[7] = 0x04;
    ASSERT_EQ(Open(td4::Encode(image)), OpenResult::opened);
    EXPECT_EQ(Segments(), (std::vector<td4::Segment>{{5, 0x80}}));
    image[7] = 0xFB;
    ASSERT_EQ(Open(td4::Encode(image)), OpenResult::opened);
    EXPECT_EQ(Segments(), (std::vector<td4::Segment>{{4, 0x00}}));
}

// Entries are pairs of type and flags, ended by type 0xFF. A list that begins with a middle
// station, type 3, is rotated to begin with its last entry of another type: 3 3 1 0 0 2 3 becomes
// 2 3 3 3 1 0 0. Flags move with their types. A list that begins otherwise, or holds nothing but
// middle stations, keeps its order.
TEST_F(ReaderTest, BuildsAndRotatesTheSegmentList) {
    using List = std::vector<td4::Segment>;
    struct Case {
        const char* what;
        Bytes list;
        List segments;
    } cases[] = {
        {"flags 255 do not end the list", {0x05, 0xFF, 0xFF, 0x00}, {{5, 0xFF}}},
        {"empty list", {0xFF, 0x00}, {}},
        {"begins with a begin station",
         {2, 0, 3, 0, 3, 0, 1, 0, 0xFF, 0},
         {{2, 0}, {3, 0}, {3, 0}, {1, 0}}},
        {"starts inside the station",
         {3, 0, 3, 8, 1, 0, 0, 0x80, 2, 8, 0xFF, 0},
         {{2, 8}, {3, 0}, {3, 8}, {1, 0}, {0, 0x80}}},
        {"several middle stations at the end",
         {3, 0, 3, 0, 1, 0, 0, 0, 0, 0, 2, 0, 3, 0, 0xFF, 0},
         {{2, 0}, {3, 0}, {3, 0}, {3, 0}, {1, 0}, {0, 0}, {0, 0}}},
        {"the last that is not a middle station is second",
         {3, 1, 1, 8, 3, 2, 3, 3, 0xFF, 0},
         {{1, 8}, {3, 2}, {3, 3}, {3, 1}}},
        {"only middle stations", {3, 1, 3, 2, 3, 3, 0xFF, 0}, {{3, 1}, {3, 2}, {3, 3}}},
        {"no end of track: whole entries only", {4, 0, 5, 0, 6}, {{4, 0}, {5, 0}}},
        {"no entry at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Open(td4::Encode(ListImage(c.list))), OpenResult::opened);
        EXPECT_EQ(Segments(), c.segments);
        // Not null even for a list without entries, unlike a document with no image.
        ASSERT_NE(doc.m_pSegments, nullptr);
    }
    // The rotation happens in the image; the end-of-track entry stays where it was.
    Bytes rotated = ListImage({2, 8, 3, 0, 3, 8, 1, 0, 0, 0x80, 0xFF, 0});
    ASSERT_EQ(Open(td4::Encode(ListImage({3, 0, 3, 8, 1, 0, 0, 0x80, 2, 8, 0xFF, 0}))),
              OpenResult::opened);
    EXPECT_EQ(Image(), rotated);
}

TEST_F(ReaderTest, ShortImagesHaveNoSegments) {
    // Sizes 3 and 7 end before the flag in byte 7, 8 and 56 before the list, and 57 holds a type
    // without its flags. The bytes are still kept as the image.
    for (std::size_t size : {3u, 7u, 8u, 56u, 57u}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(Open(td4::Encode(Bytes(size, 0x01))), OpenResult::opened);
        EXPECT_EQ(doc.m_nDataSize, static_cast<std::int32_t>(size));
        EXPECT_EQ(doc.m_nSegments, 0);
    }
}

TEST_F(ReaderTest, SecondReadLeavesNothingOfTheFirst) {
    ASSERT_EQ(Open(td4::EncodeDesign({.segments = {{4, 0}, {5, 0}, {6, 0}}})), OpenResult::opened);
    ASSERT_EQ(Open(td4::EncodeDesign({.rideType = 9, .segments = {{10, 0x40}}}), "second.td4"),
              OpenResult::opened);
    EXPECT_EQ(Segments(), (std::vector<td4::Segment>{{10, 0x40}}));
    EXPECT_EQ(doc.m_pTrackData[0], 9);
    EXPECT_EQ(doc.GetPathName(), "second.td4");
    EXPECT_EQ(doc.GetTitle(), "second.td4");
}
