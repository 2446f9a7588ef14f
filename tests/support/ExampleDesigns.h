// Worked example designs that more than one test program opens (the listing, the lister, the
// form view and its export), each showing a family of segment lines.
#pragma once

#include "support/Td4Encoder.h"

#include <string>
#include <vector>

namespace examples {

// A wooden coaster through its stations, up a chain lift and down again, ending on an
// inverted level piece: 13 segments.
inline const td4::Design kStationsAndChainLift{.rideType = 0,
                                               .vehicleType = 2,
                                               .operatingMode = 0,
                                               .segments = {{0x02, 0x08},
                                                            {0x03, 0x00},
                                                            {0x03, 0x00},
                                                            {0x01, 0x08},
                                                            {0x06, 0x80},
                                                            {0x04, 0x80},
                                                            {0x04, 0x80},
                                                            {0x04, 0x80},
                                                            {0x09, 0x00},
                                                            {0x0C, 0x00},
                                                            {0x0A, 0x00},
                                                            {0x0F, 0x00},
                                                            {0x00, 0x40}}};

// Brakes and a booster at their speeds, then wide turns: 10 segments.
inline const td4::Design kSpeedsAndWideTurns{.rideType = 0,
                                             .vehicleType = 0,
                                             .operatingMode = 0,
                                             .segments = {{0x63, 0x05},
                                                          {0x63, 0x05},
                                                          {0x63, 0x06},
                                                          {0x64, 0x0F},
                                                          {0x85, 0x00},
                                                          {0x87, 0x00},
                                                          {0x86, 0x00},
                                                          {0x89, 0x00},
                                                          {0x8B, 0x00},
                                                          {0x89, 0x00}}};

// A chain lift up, a steep drop and a gentle one down to level: started high, it runs
// past the top of the range and back into it. 9 segments.
inline const td4::Design kClimbAndDrop{.rideType = 0,
                                       .vehicleType = 0,
                                       .operatingMode = 0,
                                       .segments = {{0x06, 0x80},
                                                    {0x04, 0x80},
                                                    {0x04, 0x80},
                                                    {0x04, 0x80},
                                                    {0x09, 0x00},
                                                    {0x0B, 0x00},
                                                    {0x0A, 0x00},
                                                    {0x0A, 0x00},
                                                    {0x0F, 0x00}}};

// Designs whose figures are worked out by hand, each for one starting elevation: the tests
// hold every figure under its own key against these numbers, so that no two can trade places.
//
// Rise and fall, from 10: a station, a chain lift of two steep climbs, three drops of 5, 8 and
// 2 (the largest neither first nor last) with level track and a climb between them, brakes, a
// booster, a climb and a station. The boundaries: 10 10 14 18 14 13 13 9 5 5 7 5 5 5 6 6.
// Thirteen lines (the two chain lifts and the two steep drops are runs); lowest 5, highest
// 18, 8 above the start and 5 below it, climb 4+4+2+1 = 11, descent 4+1+4+4+2 = 15, three
// drops, the largest 8; it ends at 6, not at its start; nothing leaves the band; two station
// segments, two on the chain lift, one of brakes and one booster.
inline const td4::Design kRiseAndFall{.rideType = 0,
                                      .vehicleType = 0,
                                      .operatingMode = 0,
                                      .segments = {{0x02, 0x08},
                                                   {0x05, 0x80},
                                                   {0x05, 0x80},
                                                   {0x0B, 0x00},
                                                   {0x0A, 0x00},
                                                   {0x00, 0x00},
                                                   {0x0B, 0x00},
                                                   {0x0B, 0x00},
                                                   {0x00, 0x00},
                                                   {0x07, 0x00},
                                                   {0x0D, 0x00},
                                                   {0x63, 0x05},
                                                   {0x64, 0x0F},
                                                   {0x04, 0x00},
                                                   {0x03, 0x00}}};

// A dip below the band and back to the start, from 3: two gentle drops to -1, two steep
// climbs on the chain lift to 7, a climb to 9, then down 1, 4 and 1 to 3 again. The
// boundaries: 3 1 -1 3 7 9 8 4 3. Six lines; lowest -1, highest 9, 6 above the start and 4
// below it, climb 4+4+2 = 10, descent 2+2+1+4+1 = 10, two drops, of 4 and 6; it ends at its
// start; the first two lines (four segments) reach below 1; two segments on the chain lift.
inline const td4::Design kDipBelowTheBand{.rideType = 0,
                                          .vehicleType = 0,
                                          .operatingMode = 0,
                                          .segments = {{0x0E, 0x00},
                                                       {0x0E, 0x00},
                                                       {0x05, 0x80},
                                                       {0x05, 0x80},
                                                       {0x08, 0x00},
                                                       {0x0C, 0x00},
                                                       {0x0B, 0x00},
                                                       {0x0C, 0x00}}};

// A miniature railroad whose vehicle and mode bytes have no names, a station, a level run
// and a segment type without a name: the export's header and its kinds of line in four
// segments.
inline const td4::Design kUnnamedHeaderBytes{
    .rideType = 5,
    .vehicleType = 0x4A,
    .operatingMode = 0x22,
    .segments = {{0x02, 0x08}, {0x00, 0x00}, {0x00, 0x00}, {0x65, 0x00}}};

// Its export text, opened as Line.td4 from elevation 1.
inline const std::string kUnnamedHeaderBytesExport = "Filename:\tLine.td4\r\n"
                                                     "Ride Type:\tMiniature Railroad\r\n"
                                                     "Vehicle Type:\tUnknown (4ah)\r\n"
                                                     "Operating Mode:\tUnknown (22h)\r\n"
                                                     "\r\n"
                                                     "0001\t\t\tBegin station [terminal] (1)\r\n"
                                                     "0002 - 0003\t2\tLevel (1)\r\n"
                                                     "0004\t\t\t (1)\r\n";

// Designs whose station pieces and chain lifts the profile marks in strips of their own, with
// the segments (0-based) each strip must stand under. The trap segments carry the chain-lift
// bit where it does not count: on a station piece, on brakes, on boosters. Types alternate, so
// every segment is a listing line of its own.
struct STRIP_EXAMPLE {
    const char* pszWhat;
    td4::Design design;
    std::vector<int> stations;
    std::vector<int> chainLifts;
};
inline const STRIP_EXAMPLE kStripExamples[] = {
    {"both",
     {.rideType = 0,
      .segments = {{0x02, 0x08},
                   {0x03, 0x80},
                   {0x00, 0},
                   {0x04, 0x80},
                   {0x05, 0x80},
                   {0x00, 0},
                   {0x63, 0x80},
                   {0x09, 0x80},
                   {0x00, 0},
                   {0x01, 0x08}}},
     {0, 1, 9},
     {3, 4, 7}},
    // Each strip ends where the other kind's begins: neither may run on into the other.
    {"a chain lift between two stations",
     {.rideType = 0, .segments = {{0x02, 0x08}, {0x04, 0x80}, {0x04, 0x80}, {0x03, 0}, {0x00, 0}}},
     {0, 3},
     {1, 2}},
    {"stations only",
     {.rideType = 0, .segments = {{0x00, 0}, {0x02, 0x88}, {0x03, 0}, {0x00, 0x40}, {0x01, 0x08}}},
     {1, 2, 4},
     {}},
    {"chain lifts only",
     {.rideType = 0,
      .segments = {{0x00, 0}, {0x04, 0x80}, {0x64, 0x8F}, {0x04, 0x80}, {0x05, 0x80}, {0x00, 0}}},
     {},
     {1, 3, 4}},
    {"neither",
     {.rideType = 0, .segments = {{0x00, 0}, {0x63, 0x8F}, {0x04, 0x40}, {0x00, 0}}},
     {},
     {}},
};

} // namespace examples
