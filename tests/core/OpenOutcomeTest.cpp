// What the open sequence comes to for each kind of file: the status, the system's reason,
// both checksums, and the one text and code made from them. The window's empty document for
// a file of length 0 stays an open that went well.
#include "document/OpenDocument.h"

#include "support/ExampleDesigns.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

#ifdef __linux__
// The system gives /proc's files a length of 0, yet they have bytes: they are read as any
// file's, and a file is empty only when it has none.
TEST(OpenOutcomeTest, AFileWithoutALengthIsReadForItsBytes) {
    ASSERT_EQ(std::filesystem::file_size("/proc/version"), 0u);
    RecordingMessageBox messages;
    CKorvaneDoc doc(messages);
    const OPEN_OUTCOME outcome = OpenDocumentFile(doc, "/proc/version");
    EXPECT_EQ(outcome.status, OpenStatus::notADesign);
    EXPECT_EQ(OutcomeCode(outcome.status), "unexpected-format");
}
#endif

TEST(OpenOutcomeTest, EachKindOfFile) {
    TempDir dir;
    const td4::Bytes encoded = td4::EncodeGroups(td4::MakeImage(examples::kClimbAndDrop));
    const std::uint32_t dwGood = td4::Checksum(encoded);
    td4::Bytes pastTheCap;
    while (pastTheCap.size() < 2 * (std::size_t{CKorvaneDoc::kMaxDataAlloc} / 129 + 2)) {
        pastTheCap.push_back(0x80);
        pastTheCap.push_back(0x00);
    }
    std::filesystem::create_directory(dir.File("folder"));

    struct Case {
        std::string name;
        std::optional<td4::Bytes> bytes; // none: no such file, or the folder
        OpenStatus status;
        OpenResult result;
        int nOsError;
        std::uint32_t dwStored;
        std::string text;
        std::string code;
    };
    const Case cases[] = {
        {"good.td4", td4::WithTrailer(encoded), OpenStatus::opened, OpenResult::opened, 0, dwGood,
         "", ""},
        {"mismatch.td4", td4::WithTrailer(encoded, 0x12345678), OpenStatus::checksumMismatch,
         OpenResult::opened, 0, 0x12345678,
         "Checksum calculation failed.\nExpected = 0x12345678\nActual = 0x" +
             [&] {
                 char sz[16];
                 std::snprintf(sz, sizeof sz, "%08x", dwGood);
                 return std::string(sz);
             }(),
         ""},
        {"empty.td4", td4::Bytes{}, OpenStatus::empty, OpenResult::opened, 0, 0, "empty file",
         "empty"},
        {"missing.td4", std::nullopt, OpenStatus::cannotOpen, OpenResult::cannotOpen, ENOENT, 0,
         "Cannot open DIR/missing.td4.\nNo such file or directory.", "cannot-open"},
        {"folder", std::nullopt, OpenStatus::cannotOpen, OpenResult::cannotOpen, EISDIR, 0,
         "Cannot open DIR/folder.\nIs a directory.", "cannot-open"},
        {"cut.td4", td4::Bytes{0x10, 0x01}, OpenStatus::notADesign, OpenResult::failed, 0, 0,
         "Unexpected file format.", "unexpected-format"},
        {"huge.td4", td4::WithTrailer(pastTheCap), OpenStatus::tooLarge, OpenResult::failed, 0, 0,
         "Failed to open document.", "too-large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.status == OpenStatus::tooLarge && kAddressSanitizer)
            continue;
        if (c.bytes)
            dir.Write(c.name, *c.bytes);
        RecordingMessageBox messages;
        CKorvaneDoc doc(messages);
        const OPEN_OUTCOME outcome = OpenDocumentFile(doc, dir.File(c.name));
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(ResultOf(outcome), c.result);
        EXPECT_EQ(outcome.nOsError, c.nOsError);
        EXPECT_EQ(outcome.dwStoredChecksum, c.dwStored);
        if (outcome.status == OpenStatus::opened ||
            outcome.status == OpenStatus::checksumMismatch) {
            EXPECT_EQ(outcome.dwComputedChecksum, dwGood);
        }
        std::string text = c.text;
        // The folder with this system's separator after it.
        if (const std::size_t at = text.find("DIR/"); at != std::string::npos)
            text.replace(at, 4, dir.File(""));
        EXPECT_EQ(OutcomeText(outcome, dir.File(c.name)), text);
        EXPECT_EQ(OutcomeCode(outcome.status), c.code);
        // A failure is shown with that text; the window opens an empty file without a word,
        // and the mismatch is shown while the file is read.
        const bool bFailed = !outcome.IsOpened();
        ASSERT_EQ(messages.shown.size(), bFailed || c.status == OpenStatus::checksumMismatch);
        if (!messages.shown.empty()) {
            EXPECT_EQ(messages.shown.back().text, text);
        }
    }
}

} // namespace
