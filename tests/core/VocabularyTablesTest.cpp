/*
 * Checks the lookup tables that turn the code bytes of a design into names, and segment types into
 * changes of elevation. Totals and limits over whole tables catch a lost or added entry, while
 * rows of single codes catch an entry that has moved or has the wrong text. A null pointer means
 * that a code has no name, and the checks on counts, empty names and unnamed types all rest on
 * that. The tables are only read, so the tests can run in any order.
 */
#include "listing/VocabularyTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

// Counts the entries that are not null. An empty string would count as a name here, which is why
// NoNameIsEmpty rules such entries out.
int namedCount(NameTable& table) {
    return static_cast<int>(
        std::count_if(std::begin(table), std::end(table), [](const char* p) { return p; }));
}

// The totals agree with the gaps listed further down. Ride codes 0 to 72 are 73 codes, less 64 and
// 68, which makes 71. For segments, 256 codes less 101 and the 48 unnamed ones from 205 to 254
// make 207.
TEST(VocabularyTablesTest, NamedCodeCounts) {
    EXPECT_EQ(namedCount(g_rideTypeNames), 71);
    EXPECT_EQ(namedCount(g_vehicleTypeNames), 78);
    EXPECT_EQ(namedCount(g_operatingModeNames), 34);
    EXPECT_EQ(namedCount(g_segmentNames), 207);
}

TEST(VocabularyTablesTest, NoNameIsEmpty) {
    for (NameTable* table :
         {&g_rideTypeNames, &g_vehicleTypeNames, &g_operatingModeNames, &g_segmentNames}) {
        for (const char* name : *table) {
            if (name) {
                EXPECT_NE(name[0], '\0');
            }
        }
    }
}

TEST(VocabularyTablesTest, ElevationChanges) {
    int nonZero = 0;
    for (int type = 0; type < 256; ++type) {
        const std::int32_t change = g_segmentElevationChange[type];
        EXPECT_GE(change, -16) << "type " << type;
        EXPECT_LE(change, 15) << "type " << type;
        if (change != 0) {
            ++nonZero;
        }
        // A type without a name must not move the track: the listing still prints a line for it,
        // and the elevations after it would shift if its change were not zero.
        if (!g_segmentNames[type]) {
            EXPECT_EQ(change, 0) << "unnamed type " << type;
        }
    }
    // A change that was wrongly zeroed or wrongly filled in alters this total, even for a type
    // that has no row in kChangeCases.
    EXPECT_EQ(nonZero, 116);
    // The loop above would also accept a narrower spread. These two checks demand that both limits
    // are really reached, as types 185 and 183 do with -16 and 15.
    EXPECT_EQ(
        *std::min_element(std::begin(g_segmentElevationChange), std::end(g_segmentElevationChange)),
        -16);
    EXPECT_EQ(
        *std::max_element(std::begin(g_segmentElevationChange), std::end(g_segmentElevationChange)),
        15);
}

struct NameCase {
    const char* tableName;
    // Points to the whole array, so a row can name its table and the test can index it with
    // (*c.table)[c.code].
    NameTable* table;
    int code;
    const char* name; // nullptr: the code has no name
};

// Many rows sit at an edge, such as the last named code and the one after it. Others pin names
// that several codes share, like segments 91, 102 and 106, where a search by name could not tell
// the codes apart. Segment 115 is really named "Unknown", which differs from having no name.
const NameCase kNameCases[] = {
    {"ride", &g_rideTypeNames, 0, "Wooden Roller Coaster"},
    {"ride", &g_rideTypeNames, 20, "Hedge Maze"},
    {"ride", &g_rideTypeNames, 63, "Suspended Monorail"},
    {"ride", &g_rideTypeNames, 64, nullptr},
    {"ride", &g_rideTypeNames, 65, "Wooden Reverser Roller Coaster"},
    {"ride", &g_rideTypeNames, 68, nullptr},
    {"ride", &g_rideTypeNames, 72, "Cycle Railway"},
    {"ride", &g_rideTypeNames, 73, nullptr},
    {"ride", &g_rideTypeNames, 255, nullptr},
    {"vehicle", &g_vehicleTypeNames, 0, "Roller Coaster Train"},
    {"vehicle", &g_vehicleTypeNames, 31, "Roller Coaster Train"},
    {"vehicle", &g_vehicleTypeNames, 55, "Roller Coaster Train"},
    {"vehicle", &g_vehicleTypeNames, 56, "Roller Coaster Train"},
    {"vehicle", &g_vehicleTypeNames, 5, "'Ladybird' Cars"},
    {"vehicle", &g_vehicleTypeNames, 73, "Twister Cars (Reversed)"},
    {"vehicle", &g_vehicleTypeNames, 74, nullptr},
    {"vehicle", &g_vehicleTypeNames, 75, "Freefall Car"},
    {"vehicle", &g_vehicleTypeNames, 78, "Bicycles"},
    {"vehicle", &g_vehicleTypeNames, 79, nullptr},
    {"mode", &g_operatingModeNames, 19, "Film: \"Avenging Aviators\""},
    {"mode", &g_operatingModeNames, 33, "Freefall Drop Mode"},
    {"mode", &g_operatingModeNames, 34, nullptr},
    {"mode", &g_operatingModeNames, 255, nullptr},
    {"segment", &g_segmentNames, 91, "Helix up left [large]"},
    {"segment", &g_segmentNames, 100, "Booster"},
    {"segment", &g_segmentNames, 101, nullptr},
    {"segment", &g_segmentNames, 102, "Helix up left [large]"},
    {"segment", &g_segmentNames, 106, "Helix up left [large]"},
    {"segment", &g_segmentNames, 110, "2 x 2 ride base"},
    {"segment", &g_segmentNames, 115, "Unknown"},
    {"segment", &g_segmentNames, 185, "Large half loop right, inverted to normal"},
    {"segment", &g_segmentNames, 186, "Large half loop left, inverted to normal"},
    {"segment", &g_segmentNames, 204, "Mini-golf hole D"},
    {"segment", &g_segmentNames, 211, "Reversing section left"},
    {"segment", &g_segmentNames, 212, "Reversing section right"},
    {"segment", &g_segmentNames, 255, "End of track"},
};

TEST(VocabularyTablesTest, SpotNames) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(std::string(c.tableName) + " " + std::to_string(c.code));
        const char* name = (*c.table)[c.code];
        if (!c.name) {
            EXPECT_EQ(name, nullptr);
        } else {
            // Ends the test at a missing name, so the rows after it are not tried in that run.
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, c.name);
        }
    }
}

// 211 and 212 are the named exceptions in this range, and kNameCases checks their texts.
TEST(VocabularyTablesTest, UnnamedSegmentRanges) {
    for (int type = 205; type <= 254; ++type) {
        if (type == 211 || type == 212) {
            continue;
        }
        EXPECT_EQ(g_segmentNames[type], nullptr) << "type " << type;
    }
}

struct ChangeCase {
    int type;
    std::int32_t change;
};

// Opposite pieces need not mirror each other: the large half loops rise by 15 in types 183 and 184
// but drop by 16 in 185 and 186, and types 56 and 57 give 7 and -8. Making such pairs symmetrical
// would shift each elevation listed after them.
const ChangeCase kChangeCases[] = {
    {9, 0},     {56, 7},    {57, -8},  {62, 2},   {63, 1},   {64, -2},  {65, -1},
    {74, 1},    {91, 1},    {101, 0},  {102, 1},  {106, 1},  {115, 0},  {154, 3},
    {155, -3},  {157, 0},   {178, 2},  {180, -1}, {181, -1}, {183, 15}, {184, 15},
    {185, -16}, {186, -16}, {192, -8}, {255, 0},
};

TEST(VocabularyTablesTest, SpotChanges) {
    for (const ChangeCase& c : kChangeCases) {
        EXPECT_EQ(g_segmentElevationChange[c.type], c.change) << "type " << c.type;
    }
}

} // namespace
