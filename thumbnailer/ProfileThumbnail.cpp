#include "thumbnailer/ProfileThumbnail.h"

#include "bridge/PainterCanvas.h"
#include "profile/ProfileChart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

QImage ProfileThumbnail(const CElevationProfile& profile, int nSize) {
    nSize = std::clamp(nSize, kMinThumbnailSize, kMaxThumbnailSize);
    const int cy = (nSize * 3 + 3) / 4;
    // About a fiftieth of the width: 3 pixels at 128, 5 at 256.
    const double dTrackWidth = std::max(2.5, std::round(nSize / 50.0));
    const CProfileChart chart(profile, nSize, cy, dTrackWidth);

    QImage image(nSize, cy, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // No font: the picture carries no text.
    CPainterCanvas canvas(&painter);
    canvas.SetSmoothSpans(true);
    chart.Draw(canvas);
    painter.end();
    return image;
}
