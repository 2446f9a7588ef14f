// One row of the collection: what a design file in the shown folder holds, reduced to its
// names, its figures and a small picture of its profile. Rows are read on worker threads;
// nothing here touches Qt's widgets, and no row keeps a design's image.
#pragma once

#include "platform/DesignFolder.h"
#include "profile/DesignRow.h"
#include "profile/ElevationProfile.h"
#include "profile/ProfileChart.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The profile's chart laid out small, without any text, and kept as the drawing calls it
// made, so that it can be painted again in any palette without the profile itself.
class CChartRecording : public CProfileCanvas {
public:
    // Lays out the chart of profile in cx by cy units and records its drawing.
    CChartRecording(const CElevationProfile& profile, double cx, double cy);

    double Width() const { return m_cx; }
    double Height() const { return m_cy; }
    // Draws the recorded chart again on canvas.
    void Replay(CProfileCanvas& canvas) const;
    // Bytes the recording holds, for keeping an eye on memory.
    std::size_t MemoryUse() const;

    double TextWidth(std::string_view) override { return 0; }
    double FontAscent() override { return 0; }
    double FontHeight() override { return 0; }
    void FillRect(const CHART_RECT& rc, ChartInk ink) override;
    void DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) override;
    void DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink, double dWidth,
                      const std::vector<CHART_RECT>& clip) override;
    void DrawSpans(const std::vector<CHART_SPAN>& spans, ChartInk ink, double dWidth,
                   const std::vector<CHART_RECT>& clip) override;
    void DrawText(CHART_POINT, std::string_view, ChartInk, TextAlign) override {}

private:
    enum class OpKind : std::uint8_t { rect, line, polyline, spans };
    struct OP {
        OpKind kind;
        ChartInk ink;
        float fWidth;
        std::uint32_t nFirst; // first value in m_values
        std::uint32_t nCount; // values of the points, spans or rectangle
        std::uint32_t nClipFirst;
        std::uint32_t nClipCount; // clip rectangles, four values each
    };
    void Put(double d);
    void AddClip(OP& op, const std::vector<CHART_RECT>& clip);

    double m_cx;
    double m_cy;
    std::vector<OP> m_ops;
    // Every coordinate, in the order the calls gave them, in 1/64 of a unit.
    std::vector<std::int16_t> m_values;
};

// A row's texts as the table shows them, made once on the worker that reads the row: the
// table sorts and filters by them without turning bytes into text again.
struct ROW_TEXTS {
    QString strName;
    QString strRideType; // or the row's error, on one line in the window's language
    QString strVehicleType;
    QString strOpMode;
};

// A design's row (its names, figures, error and CSV row, as the core makes them) with what
// the window keeps beside it.
struct COLLECTION_ROW : DESIGN_ROW {
    std::string strPath; // absolute, in the system's own encoding
    std::string strName; // the file name
    // What tells one version of the file from the next: a change means it is read again.
    std::int64_t nSize = -1;
    std::int64_t nModified = 0;
    std::int64_t nChanged = 0;

    std::shared_ptr<const CChartRecording> pPicture; // null without segment lines
    ROW_TEXTS texts;
};

// The size of a row's picture, in device-independent pixels.
inline constexpr int kCollectionPictureWidth = 120;
inline constexpr int kCollectionPictureHeight = 34;

// The version of the file at strPath that a row would be read from: nSize -1 when there is
// no such file.
void StampRow(COLLECTION_ROW& row);

// Opens the design at strPath as the window's open does, lists it from nStartElevation and
// keeps what the table shows and exports. Never shows a message: a failure, an empty file
// among them, is the row's error. Safe on any thread.
COLLECTION_ROW ReadCollectionRow(const std::string& strPath, std::int32_t nStartElevation);
