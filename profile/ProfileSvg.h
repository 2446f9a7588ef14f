// The elevation profile as an SVG 1.1 document: the same picture the window draws, in fixed
// light colours, for the lister, the window's Save Picture As and the web page.
#pragma once

#include "profile/ElevationProfile.h"

#include <string>
#include <string_view>

// The picture's size in SVG user units (pixels).
constexpr int kProfileSvgWidth = 960;
constexpr int kProfileSvgHeight = 360;

// The whole document, UTF-8. strTitle (the file name, in the system's encoding) becomes its
// title and its heading; bytes that are not UTF-8 text, or not allowed in XML, show as U+FFFD.
std::string ProfileSvg(const CElevationProfile& profile, std::string_view strTitle);

// strText made fit for XML character data and attribute values: valid UTF-8, no control
// characters, and &, <, >, " and ' escaped. A carriage return is written as a character
// reference, since a reader turns a bare one into a line feed.
std::string XmlText(std::string_view strText);
