#include "ui/CollectionRow.h"

#include "bridge/PathText.h"
#include "document/OpenDocument.h"
#include "listing/TrackListing.h"
#include "platform/Path.h"
#include "profile/DesignCsv.h"

#include <algorithm>
#include <new>

namespace {

// The rows say what went wrong themselves: the open's messages go nowhere.
class CQuietMessages : public CMessageBox {
public:
    void Show(std::string_view, std::string_view, MessageIcon) override {}
};

// The row of a file that could not be listed: its error on one line, as the lister gives
// it (a table's cell has room for no more), and its code.
void SetError(COLLECTION_ROW& row, const CKorvaneDoc& doc, const OPEN_OUTCOME& outcome) {
    row.bRead = false;
    row.bHasFigures = false;
    row.pPicture.reset();
    row.strError = OutcomeLine(outcome, doc.GetMessageBox().FileNameInText(row.strPath));
    row.strCode = OutcomeCode(outcome.status);
    row.strCsv.clear();
    AppendOutcomeCsvRow(row.strCsv, doc, outcome, row.nStartElevation, row.strPath);
}

// The listing's screen, keeping only the three names of the header.
class CHeaderNames : public CTrackListScreen {
public:
    explicit CHeaderNames(COLLECTION_ROW& row) : m_row(row) {}
    void SetRideTypeText(std::string_view text) override { m_row.strRideType = text; }
    void SetVehicleTypeText(std::string_view text) override { m_row.strVehicleType = text; }
    void SetOpModeText(std::string_view text) override { m_row.strOpMode = text; }
    void SetSegmentsLabelText(std::string_view) override {}
    void ResetContent() override {}
    void AddString(std::string_view) override {}
    void AddLine(const TRACK_LINE&) override {}

private:
    COLLECTION_ROW& m_row;
};

} // namespace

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
    row.texts.strRideType = FromLocal(row.bRead ? row.strRideType : row.strError);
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
    row.nStartElevation = nStartElevation;
    StampRow(row);

    CQuietMessages messages;
    CKorvaneDoc doc(messages);
    try {
        const OPEN_OUTCOME outcome = OpenDocumentFile(doc, strPath);
        // An empty file holds no design: an error row, as the lister gives it.
        if (!outcome.HasDesign()) {
            SetError(row, doc, outcome);
            return row;
        }
        row.bRead = true;
        row.bChecksumMatches =
            !doc.m_bHasStoredChecksum || doc.m_dwStoredChecksum == doc.m_dwChecksum;
        row.nSegments = doc.m_nSegments;
        CHeaderNames names(row);
        CTrackListBuilder builder(doc, &names, nullptr);
        builder.FillTrackList(nStartElevation, nullptr);

        const CElevationProfile profile(doc, nStartElevation);
        if (profile.HasSegments()) {
            row.bHasFigures = true;
            row.figures = profile.GetFigures();
            row.pPicture = std::make_shared<const CChartRecording>(profile, kCollectionPictureWidth,
                                                                   kCollectionPictureHeight);
        }
        AppendOutcomeCsvRow(row.strCsv, doc, outcome, nStartElevation, strPath);
        row.strCsv.shrink_to_fit();
    } catch (const std::bad_alloc&) {
        // Memory that runs out while a design is listed: as a design too large to hold.
        SetError(row, doc, {.status = OpenStatus::tooLarge});
    }
    return row;
}

} // namespace
