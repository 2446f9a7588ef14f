// The page's collection natively: each kind of file keeps its row, and the table comes out in
// the order of the names, header first, with the core's rows.
#include "web/WebCollection.h"

#include "document/OpenDocument.h"
#include "profile/DesignCsv.h"
#include "support/ExampleDesigns.h"
#include "support/Td4Encoder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using td4::Bytes;

TEST(WebCollection, EachKindOfFileKeepsItsRowAndTheTableIsInTheOrderAsked) {
    const Bytes good = td4::EncodeDesign(examples::kStationsAndChainLift);
    const Bytes mismatch =
        td4::WithTrailer(td4::EncodeGroups(td4::MakeImage(examples::kClimbAndDrop)), 0x12345678);
    const Bytes cut(good.begin(), good.end() - 3);
    const Bytes maze = td4::EncodeDesign({.rideType = 20, .segments = {{0, 0}}});
    const struct {
        const char* name;
        const Bytes& bytes;
        const char* error; // the start of its error, or null for a design
        bool bFigures;
    } cases[] = {
        {"b-good.td4", good, nullptr, true},
        {"a-mismatch.td4", mismatch, nullptr, true},
        {"d-cut.td4", cut, "Unexpected file format.", false},
        {"c-empty.td4", {}, "empty file", false},
        {"e-maze.td4", maze, nullptr, false},
    };
    CWebCollection collection;
    std::string expected(DesignCsvHeader());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t i = collection.Add(c.name, c.bytes.data(), c.bytes.size(), 5);
        const WEB_COLLECTION_ROW& row = collection.Rows().at(i);
        EXPECT_EQ(row.Text(WebRowText::name), c.name);
        const std::string& error = row.Text(WebRowText::error);
        EXPECT_EQ(error.substr(0, c.error ? std::string(c.error).size() : 0),
                  c.error ? c.error : "");
        EXPECT_EQ(error.empty(), c.error == nullptr);
        EXPECT_EQ(row.bHasFigures, c.bFigures);
        EXPECT_EQ(row.columns.empty(), !c.bFigures);
        if (c.bFigures) {
            EXPECT_LE(row.columns.size(), std::size_t{CWebCollection::kProfileColumns});
        }
    }
    EXPECT_FALSE(collection.Rows()[1].bChecksumMatches);
    EXPECT_TRUE(collection.Rows()[0].bChecksumMatches);
    EXPECT_FALSE(collection.Rows()[2].bRead);
    EXPECT_FALSE(collection.Rows()[0].Text(WebRowText::rideType).empty());

    // The rows a lister would write for the designs in the order asked, whatever it is; an
    // index of no row is passed over.
    const std::int32_t order[] = {4, 1, -1, 0, 3, 2, 5};
    for (int i : {4, 1, 0, 3, 2})
        expected += collection.Rows()[static_cast<std::size_t>(i)].strCsv;
    EXPECT_EQ(collection.Csv(order), expected);
    RecordingMessageBox messages;
    CKorvaneDoc doc(messages);
    ASSERT_EQ(OnOpenMemory(doc, "b-good.td4", good.data(), good.size()), OpenResult::opened);
    std::string goodRow;
    AppendDesignCsvRow(goodRow, doc, 5, "b-good.td4");
    EXPECT_EQ(collection.Rows()[0].strCsv, goodRow);

    collection.AddUnreadable("f-gone.td4", "The requested file could not be read.");
    EXPECT_EQ(collection.Rows().back().Text(WebRowText::error),
              "Cannot read f-gone.td4.\nThe requested file could not be read.");
    EXPECT_NE(collection.Rows().back().strCsv.find(
                  ",Cannot read f-gone.td4. The requested file could not be read.,read-error\r\n"),
              std::string::npos);
    // A file gone since its choice is a missing file, as the lister says of one.
    collection.AddMissing("g-moved.td4");
    EXPECT_EQ(collection.Rows().back().Text(WebRowText::error),
              "Cannot open g-moved.td4.\nNo such file or directory.");
    EXPECT_TRUE(collection.Rows().back().strCsv.ends_with(
        ",Cannot open g-moved.td4. No such file or directory.,cannot-open\r\n"));
    collection.Clear();
    EXPECT_EQ(collection.Csv(order), DesignCsvHeader());
}

} // namespace
