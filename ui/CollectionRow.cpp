#include "ui/CollectionRow.h"

#include "bridge/CoreMessage.h"
#include "bridge/PathText.h"
#include "platform/Path.h"

#include <algorithm>

CChartRecording::CChartRecording(const CElevationProfile& profile, double cx, double cy)
    : m_cx(cx), m_cy(cy) {
    const CProfileChart chart(profile, *this, cx, cy);
    chart.Draw(*this);
    m_ops.shrink_to_fit();
    m_values.shrink_to_fit();
}

void CChartRecording::AddClip(OP& op, const std::vector<CHART_RECT>& clip) {
    op.nClipFirst = static_cast<std::uint32_t>(m_values.size());
    op.nClipCount = static_cast<std::uint32_t>(clip.size());
    for (const CHART_RECT& rc : clip) {
        for (double d : {rc.x, rc.y, rc.cx, rc.cy})
            m_values.push_back(static_cast<float>(d));
    }
}

void CChartRecording::FillRect(const CHART_RECT& rc, ChartInk ink) {
    // The table's own cell is the background.
    if (ink == ChartInk::background)
        return;
    m_ops.push_back({OpKind::rect, ink, 0, static_cast<std::uint32_t>(m_values.size()), 1, 0, 0});
    for (double d : {rc.x, rc.y, rc.cx, rc.cy})
        m_values.push_back(static_cast<float>(d));
}

void CChartRecording::DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) {
    // Grid lines and tick marks would fill a picture this small with stripes.
    if (ink == ChartInk::grid || std::min(from.x, to.x) < 0)
        return;
    m_ops.push_back({OpKind::line, ink, static_cast<float>(dWidth),
                     static_cast<std::uint32_t>(m_values.size()), 1, 0, 0});
    for (double d : {from.x, from.y, to.x, to.y})
        m_values.push_back(static_cast<float>(d));
}

void CChartRecording::DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink,
                                   double dWidth, const std::vector<CHART_RECT>& clip) {
    OP op{OpKind::polyline,
          ink,
          static_cast<float>(dWidth),
          static_cast<std::uint32_t>(m_values.size()),
          static_cast<std::uint32_t>(points.size()),
          0,
          0};
    for (const CHART_POINT& pt : points) {
        m_values.push_back(static_cast<float>(pt.x));
        m_values.push_back(static_cast<float>(pt.y));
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
        m_values.push_back(static_cast<float>(span.x));
        m_values.push_back(static_cast<float>(span.yTop));
        m_values.push_back(static_cast<float>(span.yBottom));
    }
    AddClip(op, clip);
    m_ops.push_back(op);
}

void CChartRecording::Replay(CProfileCanvas& canvas) const {
    std::vector<CHART_POINT> points;
    std::vector<CHART_SPAN> spans;
    std::vector<CHART_RECT> clip;
    for (const OP& op : m_ops) {
        const float* v = m_values.data() + op.nFirst;
        clip.clear();
        for (std::uint32_t i = 0; i < op.nClipCount; ++i) {
            const float* c = m_values.data() + op.nClipFirst + 4 * i;
            clip.push_back({c[0], c[1], c[2], c[3]});
        }
        switch (op.kind) {
        case OpKind::rect:
            canvas.FillRect({v[0], v[1], v[2], v[3]}, op.ink);
            break;
        case OpKind::line:
            canvas.DrawLine({v[0], v[1]}, {v[2], v[3]}, op.ink, op.fWidth);
            break;
        case OpKind::polyline:
            points.clear();
            for (std::uint32_t i = 0; i < op.nCount; ++i)
                points.push_back({v[2 * i], v[2 * i + 1]});
            canvas.DrawPolyline(points, op.ink, op.fWidth, clip);
            break;
        case OpKind::spans:
            spans.clear();
            for (std::uint32_t i = 0; i < op.nCount; ++i)
                spans.push_back({v[3 * i], v[3 * i + 1], v[3 * i + 2]});
            canvas.DrawSpans(spans, op.ink, op.fWidth, clip);
            break;
        }
    }
}

std::size_t CChartRecording::MemoryUse() const {
    return sizeof(*this) + m_ops.capacity() * sizeof(OP) + m_values.capacity() * sizeof(float);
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

void MakeTexts(COLLECTION_ROW& row) {
    row.texts.strName = FromLocal(row.strName);
    row.texts.strRideType =
        row.bRead ? FromLocal(row.strRideType) : TranslatedMessageLine(row.error);
    row.texts.strVehicleType = FromLocal(row.strVehicleType);
    row.texts.strOpMode = FromLocal(row.strOpMode);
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
