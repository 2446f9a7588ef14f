// The text file's three places for its bytes: a file, a string and a sink of pieces, which
// must all get the same bytes.
#include "platform/StdioFile.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StdioFileTest, ASinkGetsTheBytesAFileGetsInBoundedPieces) {
    const std::string longLines = [] {
        std::string s;
        for (int i = 0; i < 3000; ++i)
            s += "0001\t\t\tLevel (1)\n";
        return s;
    }();
    const struct {
        const char* name;
        std::vector<std::string> writes;
        unsigned nFlags;
    } cases[] = {
        {"nothing", {}, 0},
        {"one line", {"Filename:\tx.td4\n"}, 0},
        {"a line end at the buffer's edge",
         {std::string(CStdioFile::kBufferSize - 1, 'a') + "\n", "b\n"},
         0},
        {"many lines", {longLines, longLines}, 0},
        {"binary keeps LF", {longLines}, CStdioFile::typeBinary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CStdioFile file;
        ASSERT_TRUE(
            file.Open(dir.File("out"), CStdioFile::modeCreate | CStdioFile::modeWrite | c.nFlags));
        std::string strPieces;
        std::size_t nLargest = 0;
        CStdioFile sink(
            [&](std::string_view piece) {
                EXPECT_FALSE(piece.empty());
                nLargest = std::max(nLargest, piece.size());
                strPieces += piece;
            },
            c.nFlags);
        std::string strString;
        CStdioFile inMemory(strString, c.nFlags);
        for (const std::string& text : c.writes)
            for (CStdioFile* p : {&file, &sink, &inMemory})
                p->WriteString(text);
        for (CStdioFile* p : {&file, &sink, &inMemory})
            p->Close();
        const std::string written = ReadText(dir.File("out"));
        EXPECT_EQ(strPieces, written);
        EXPECT_EQ(strString, written);
        EXPECT_LE(nLargest, CStdioFile::kBufferSize);
        EXPECT_FALSE(sink.IsOpen());
    }
}

TEST(StdioFileTest, ASinkThatRefusesAPieceFailsTheWriteOrTheClose) {
    int nCalls = 0;
    const auto refuse = [&](std::string_view) {
        ++nCalls;
        throw CFileException(ENOSPC, "download");
    };
    CStdioFile whole(refuse, 0);
    EXPECT_THROW(whole.WriteString(std::string(CStdioFile::kBufferSize * 2, 'x')), CFileException);
    EXPECT_EQ(nCalls, 1);

    CStdioFile atClose(refuse, 0);
    atClose.WriteString("short\n");
    EXPECT_THROW(atClose.Close(), CFileException);
    EXPECT_FALSE(atClose.IsOpen());
    EXPECT_EQ(nCalls, 2);
}

} // namespace
