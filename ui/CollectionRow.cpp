#include "ui/CollectionRow.h"

#include "bridge/CoreMessage.h"
#include "bridge/PathText.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

CChartRecording::CChartRecording(const CElevationProfile& profile, double cx, double cy)
    : m_cx(cx), m_cy(cy) {
    const CProfileChart chart(profile, *this, cx, cy);
    chart.Draw(*this);
    m_ops.shrink_to_fit();
    m_values.shrink_to_fit();
}

namespace {

// Coordinates are kept in 1/64 of a unit, which is finer than any screen shows them.
constexpr double kValueScale = 64;

std::int16_t Quantized(double d) {
    const double dScaled = std::round(d * kValueScale);
    return static_cast<std::int16_t>(std::clamp(dScaled, -32768.0, 32767.0));
}

double Unquantized(std::int16_t n) {
    return n / kValueScale;
}

} // namespace

void CChartRecording::Put(double d) {
    m_values.push_back(Quantized(d));
}

void CChartRecording::AddClip(OP& op, const std::vector<CHART_RECT>& clip) {
    op.nClipFirst = static_cast<std::uint32_t>(m_values.size());
    op.nClipCount = static_cast<std::uint32_t>(clip.size());
    for (const CHART_RECT& rc : clip) {
        for (double d : {rc.x, rc.y, rc.cx, rc.cy})
            Put(d);
    }
}

void CChartRecording::FillRect(const CHART_RECT& rc, ChartInk ink) {
    // The table's own cell is the background.
    if (ink == ChartInk::background)
        return;
    m_ops.push_back({OpKind::rect, ink, 0, static_cast<std::uint32_t>(m_values.size()), 1, 0, 0});
    for (double d : {rc.x, rc.y, rc.cx, rc.cy})
        Put(d);
}

void CChartRecording::DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) {
    // Grid lines and tick marks would fill a picture this small with stripes.
    if (ink == ChartInk::grid || std::min(from.x, to.x) < 0)
        return;
    m_ops.push_back({OpKind::line, ink, static_cast<float>(dWidth),
                     static_cast<std::uint32_t>(m_values.size()), 1, 0, 0});
    for (double d : {from.x, from.y, to.x, to.y})
        Put(d);
}

void CChartRecording::DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink,
                                   double dWidth, const std::vector<CHART_RECT>& clip) {
    OP op{OpKind::polyline,
          ink,
          static_cast<float>(dWidth),
          static_cast<std::uint32_t>(m_values.size()),
          0,
          0,
          0};
    const auto put = [this, &op](const CHART_POINT& pt) {
        Put(pt.x);
        Put(pt.y);
        ++op.nCount;
    };
    // Within one pixel column a line covers what its first, lowest, highest and last points
    // reach: the rest are drawn over.
    for (std::size_t i = 0; i < points.size();) {
        const double dColumn = std::floor(points[i].x);
        std::size_t nEnd = i + 1;
        while (nEnd < points.size() && std::floor(points[nEnd].x) == dColumn)
            ++nEnd;
        if (nEnd - i <= 4) {
            for (std::size_t k = i; k < nEnd; ++k)
                put(points[k]);
        } else {
            const auto byY = [](const CHART_POINT& a, const CHART_POINT& b) { return a.y < b.y; };
            const auto itFirst = points.begin() + static_cast<std::ptrdiff_t>(i + 1);
            const auto itLast = points.begin() + static_cast<std::ptrdiff_t>(nEnd - 1);
            const auto [itLow, itHigh] = std::minmax_element(itFirst, itLast, byY);
            put(points[i]);
            put(*std::min(itLow, itHigh));
            put(*std::max(itLow, itHigh));
            put(points[nEnd - 1]);
        }
        i = nEnd;
    }
    AddClip(op, clip);
    m_ops.push_back(op);
}

void CChartRecording::DrawSpans(const std::vector<CHART_SPAN>& spans, ChartInk ink, double dWidth,
                                const std::vector<CHART_RECT>& clip) {
    OP op{OpKind::spans,
          ink,
          static_cast<float>(dWidth),
          static_cast<std::uint32_t>(m_values.size()),
          static_cast<std::uint32_t>(spans.size()),
          0,
          0};
    for (const CHART_SPAN& span : spans) {
        Put(span.x);
        Put(span.yTop);
        Put(span.yBottom);
    }
    AddClip(op, clip);
    m_ops.push_back(op);
}

void CChartRecording::Replay(CProfileCanvas& canvas) const {
    std::vector<CHART_POINT> points;
    std::vector<CHART_SPAN> spans;
    std::vector<CHART_RECT> clip;
    const auto at = [this](std::uint32_t i) { return Unquantized(m_values[i]); };
    for (const OP& op : m_ops) {
        const std::uint32_t v = op.nFirst;
        clip.clear();
        for (std::uint32_t i = 0; i < op.nClipCount; ++i) {
            const std::uint32_t c = op.nClipFirst + 4 * i;
            clip.push_back({at(c), at(c + 1), at(c + 2), at(c + 3)});
        }
        switch (op.kind) {
        case OpKind::rect:
            canvas.FillRect({at(v), at(v + 1), at(v + 2), at(v + 3)}, op.ink);
            break;
        case OpKind::line:
            canvas.DrawLine({at(v), at(v + 1)}, {at(v + 2), at(v + 3)}, op.ink, op.fWidth);
            break;
        case OpKind::polyline:
            points.clear();
            for (std::uint32_t i = 0; i < op.nCount; ++i)
                points.push_back({at(v + 2 * i), at(v + 2 * i + 1)});
            canvas.DrawPolyline(points, op.ink, op.fWidth, clip);
            break;
        case OpKind::spans:
            spans.clear();
            for (std::uint32_t i = 0; i < op.nCount; ++i)
                spans.push_back({at(v + 3 * i), at(v + 3 * i + 1), at(v + 3 * i + 2)});
            canvas.DrawSpans(spans, op.ink, op.fWidth, clip);
            break;
        }
    }
}

std::size_t CChartRecording::MemoryUse() const {
    return sizeof(*this) + m_ops.capacity() * sizeof(OP) +
           m_values.capacity() * sizeof(std::int16_t);
}

void StampRow(COLLECTION_ROW& row) {
    const FILE_VERSION stamp = VersionOfFile(row.strPath);
    row.nSize = stamp.nSize;
    row.nModified = stamp.nModified;
    row.nChanged = stamp.nChanged;
}

namespace {

QString FromLocal(const std::string& str) {
    return QStringFromCoreText(str);
}

// The names of ride types, vehicles and modes come from a few tables: the rows share one
// copy of each, whichever worker made it.
QString SharedName(const std::string& str) {
    constexpr std::size_t kMostNames = 4096;
    static std::mutex lock;
    static std::unordered_map<std::string, QString> names;
    const std::lock_guard guard(lock);
    if (names.size() >= kMostNames)
        names.clear();
    const auto [it, bNew] = names.try_emplace(str);
    if (bNew)
        it->second = FromLocal(str);
    return it->second;
}

void MakeTexts(COLLECTION_ROW& row) {
    row.texts.strName = FromLocal(row.strName);
    row.texts.strRideType =
        row.bRead ? SharedName(row.strRideType) : TranslatedMessageLine(row.error);
    row.texts.strVehicleType = SharedName(row.strVehicleType);
    row.texts.strOpMode = SharedName(row.strOpMode);
}

COLLECTION_ROW ReadRow(const std::string& strPath, std::int32_t nStartElevation);

} // namespace

COLLECTION_ROW ReadCollectionRow(const std::string& strPath, std::int32_t nStartElevation) {
    COLLECTION_ROW row = ReadRow(strPath, nStartElevation);
    MakeTexts(row);
    return row;
}

namespace {

COLLECTION_ROW ReadRow(const std::string& strPath, std::int32_t nStartElevation) {
    COLLECTION_ROW row;
    row.strPath = strPath;
    row.strName = std::string(FileNameOfPath(strPath));
    StampRow(row);
    std::shared_ptr<const CChartRecording> pPicture;
    static_cast<DESIGN_ROW&>(row) =
        ReadDesignRow(strPath, nStartElevation, [&](const CElevationProfile& profile) {
            pPicture = std::make_shared<const CChartRecording>(profile, kCollectionPictureWidth,
                                                               kCollectionPictureHeight);
        });
    if (row.bRead)
        row.pPicture = std::move(pPicture);
    return row;
}

} // namespace
