// A message box and a list screen that keep nothing but counts, for the programs that drive
// the core with no front end at full speed: the benchmarks and the fuzzer.
#pragma once

#include "listing/TrackListing.h"
#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class DiscardingMessageBox : public CMessageBox {
public:
    void Show(std::string_view, const CMessage&, MessageIcon) override { ++nShown; }
    int nShown = 0;
};

class DiscardingScreen : public CTrackListScreen {
public:
    void SetRideTypeText(std::string_view) override {}
    void SetVehicleTypeText(std::string_view) override {}
    void SetOpModeText(std::string_view) override {}
    void SetSegmentsLabel(const CMessage&) override {}
    void ResetContent() override { nLines = 0; }
    void AddString(std::string_view line) override {
        ++nLines;
        nBytes += line.size();
    }
    std::int64_t nLines = 0;
    std::size_t nBytes = 0;
};
