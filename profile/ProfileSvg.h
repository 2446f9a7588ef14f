// The elevation profile as an SVG 1.1 document: the same picture the window draws, in fixed
// light colours, for the lister, the window's Save Picture As and the web page.
#pragma once

#include "profile/ElevationProfile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The picture's size in SVG user units (pixels).
constexpr int kProfileSvgWidth = 960;
constexpr int kProfileSvgHeight = 360;

// The picture's colours: the fixed light ones of every file written, or dark ones for a
// screen in dark mode (the track leaving the band stays the same red).
enum class SvgPalette { light, dark };

// The size and colours of one picture. A front end that shows the picture draws it for the
// space it has, so that its text keeps its size on a narrow screen.
struct PROFILE_SVG_FRAME {
    int cx = kProfileSvgWidth;
    int cy = kProfileSvgHeight;
    SvgPalette palette = SvgPalette::light;
    // The picture's messages in the reader's words; English, as every file has them, when
    // empty.
    std::function<std::string(const CMessage&)> fnText;
};

// The whole document, UTF-8. strTitle (the file name, in the system's encoding) becomes its
// title and its heading; bytes that are not UTF-8 text, or not allowed in XML, show as U+FFFD.
std::string ProfileSvg(const CElevationProfile& profile, std::string_view strTitle,
                       const PROFILE_SVG_FRAME& frame = {});

// A collection row's small profile, cx by cy: each column's span of elevations one bar over
// the band of the listing's elevations (1 to 61), the scale widened to take every column.
// A front end colours its parts by class: the band "band", the bars within it "within",
// those that leave it "outside". Without columns, the picture is empty.
std::string SmallProfileSvg(const std::vector<PROFILE_COLUMN>& columns, int cx, int cy);

// strText made fit for XML character data and attribute values: valid UTF-8, no control
// characters, and &, <, >, " and ' escaped. A carriage return is written as a character
// reference, since a reader turns a bare one into a line feed.
std::string XmlText(std::string_view strText);
