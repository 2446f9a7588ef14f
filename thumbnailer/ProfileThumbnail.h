// A design's elevation profile as a small picture for file managers: the chart of the window
// and the SVG document without its texts, in the SVG's light colours, drawn with a stroke
// thick enough to follow at 128 pixels.
#pragma once

#include "profile/ElevationProfile.h"

#include <QImage>

// The widths a thumbnail may be asked for; file managers ask for 128 to 1024.
inline constexpr int kMinThumbnailSize = 32;
inline constexpr int kMaxThumbnailSize = 4096;

// nSize pixels wide and three quarters of that high (rounded up); nSize within the bounds
// above.
QImage ProfileThumbnail(const CElevationProfile& profile, int nSize);
