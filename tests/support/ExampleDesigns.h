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
