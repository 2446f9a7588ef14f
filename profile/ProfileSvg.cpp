#include "profile/ProfileSvg.h"

#include "platform/Utf8.h"
#include "profile/ProfileChart.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>

namespace {

// Must agree with the font-size that ProfileSvg writes on the root element, since the layout's
// text measures derive from it.
constexpr double kFontSize = 12;

// "#rrggbb" in the palette.
std::string Colour(ChartInk ink, SvgPalette palette) {
    const std::uint32_t rgb =
        palette == SvgPalette::dark ? DarkInkColour(ink) : LightInkColour(ink);
    char szColour[8];
    std::snprintf(szColour, sizeof szColour, "#%06x", static_cast<unsigned>(rgb));
    return szColour;
}

// Decimal numbers the same in every locale, with at most two places. A standard library
// that cannot write a double by to_chars yet (the page's WebAssembly build) has printf write
// it, rounded the same way, and the locale's decimal point becomes ".".
void AppendNumber(std::string& s, double d) {
    // Two fixed decimals are written first and then shortened, which keeps long lists of points
    // small.
    char buf[64];
#if defined(__cpp_lib_to_chars)
    char* pEnd = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 2).ptr;
#else
    const int nWritten = std::snprintf(buf, sizeof buf, "%.2f", d);
    char* pEnd = buf + (nWritten > 0 && nWritten < static_cast<int>(sizeof buf) ? nWritten : 0);
    // The locale's decimal point may be longer than one byte, so the digits after it are moved up
    // behind the new point: "3,50" becomes "3.50".
    const std::string_view point = std::localeconv()->decimal_point;
    if (char* pPoint = std::search(buf, pEnd, point.begin(), point.end());
        point != "." && pPoint != pEnd) {
        *pPoint = '.';
        pEnd = std::copy(pPoint + point.size(), pEnd, pPoint + 1);
    }
#endif
    // There are two decimals at this stage, so trimming zeros stops at the point at the latest and
    // whole digits survive: "100.00" becomes "100." and then "100".
    while (pEnd > buf && pEnd[-1] == '0')
        --pEnd;
    if (pEnd > buf && pEnd[-1] == '.')
        --pEnd;
    const std::string_view strNumber(buf, static_cast<std::size_t>(pEnd - buf));
    // A tiny negative value such as -0.001 is rounded to "-0.00" and trimmed to "-0"; it is
    // written as plain 0.
    s += strNumber == "-0" ? std::string_view("0") : strNumber;
}

// The number of characters a UTF-8 text shows.
std::size_t CharacterCount(std::string_view s) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the two-byte middle
    // dot counts once.
    std::size_t n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

class CSvgCanvas : public CProfileCanvas {
public:
    CSvgCanvas(std::string& out, const PROFILE_SVG_FRAME& frame)
        : m_out(out), m_palette(frame.palette), m_fnText(frame.fnText) {}

    std::string Text(const CMessage& message) override {
        return m_fnText ? m_fnText(message) : MessageText(message);
    }

    // An estimate good enough for margins: the picture's sans-serif digits and letters
    // average a little over half the font size.
    double TextWidth(std::string_view strText) override {
        // Each character counts as 7.2 units, so "100" is taken to be 21.6 wide.
        return static_cast<double>(CharacterCount(strText)) * kFontSize * 0.6;
    }
    double FontAscent() override { return kFontSize * 0.93; }
    double FontHeight() override { return kFontSize * 1.4; }

    void FillRect(const CHART_RECT& rc, ChartInk ink) override {
        m_out += "<rect";
        AppendRect(rc);
        m_out += " fill=\"";
        m_out += Colour(ink);
        // The marked span is translucent because it is painted over the band and the grid, which
        // have to stay visible.
        m_out += ink == ChartInk::marked ? "\" fill-opacity=\"0.35\"/>\n" : "\"/>\n";
    }

    void DrawLine(CHART_POINT from, CHART_POINT to, ChartInk ink, double dWidth) override {
        m_out += "<line";
        AppendAttribute("x1", from.x);
        AppendAttribute("y1", from.y);
        AppendAttribute("x2", to.x);
        AppendAttribute("y2", to.y);
        AppendStroke(ink, dWidth);
        m_out += "/>\n";
    }

    void DrawPolyline(const std::vector<CHART_POINT>& points, ChartInk ink, double dWidth,
                      const std::vector<CHART_RECT>& clip) override {
        // The clip path is an element of its own, so it has to be written before the polyline's
        // tag is opened.
        const std::string strClip = AppendClip(clip);
        // Without fill="none", SVG would fill the area the line encloses with black.
        m_out += "<polyline fill=\"none\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
        AppendStroke(ink, dWidth);
        AppendClipUse(strClip);
        m_out += " points=\"";
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0)
                m_out += ' ';
            AppendNumber(m_out, points[i].x);
            m_out += ',';
            AppendNumber(m_out, points[i].y);
        }
        m_out += "\"/>\n";
    }

    // One path of small rectangles.
    void DrawSpans(const std::vector<CHART_SPAN>& spans, ChartInk ink, double dWidth,
                   const std::vector<CHART_RECT>& clip) override {
        const std::string strClip = AppendClip(clip);
        m_out += "<path fill=\"";
        m_out += Colour(ink);
        m_out += '"';
        AppendClipUse(strClip);
        m_out += " d=\"";
        // Each rectangle reaches half a stroke beyond its span on all sides, so a flat span still
        // becomes a square. With a width of 2, a span at x 10 from 20 to 50 gives M9 19h2v32h-2z.
        // All run in the same direction, so overlapping neighbours merge under SVG's default fill
        // rule.
        for (const CHART_SPAN& span : spans) {
            m_out += 'M';
            AppendNumber(m_out, span.x - dWidth / 2);
            m_out += ' ';
            AppendNumber(m_out, span.yTop - dWidth / 2);
            m_out += 'h';
            AppendNumber(m_out, dWidth);
            m_out += 'v';
            AppendNumber(m_out, span.yBottom - span.yTop + dWidth);
            m_out += 'h';
            AppendNumber(m_out, -dWidth);
            m_out += 'z';
        }
        m_out += "\"/>\n";
    }

    void DrawText(CHART_POINT at, std::string_view strText, ChartInk ink,
                  TextAlign align) override {
        m_out += "<text";
        AppendAttribute("x", at.x);
        AppendAttribute("y", at.y);
        if (align == TextAlign::center)
            m_out += " text-anchor=\"middle\"";
        else if (align == TextAlign::right)
            m_out += " text-anchor=\"end\"";
        m_out += " fill=\"";
        m_out += Colour(ink);
        m_out += "\">";
        // Escaping happens here, so callers pass plain text; text escaped beforehand would show
        // its entities.
        m_out += XmlText(strText);
        m_out += "</text>\n";
    }

private:
    void AppendAttribute(const char* pszName, double d) {
        m_out += ' ';
        m_out += pszName;
        m_out += "=\"";
        AppendNumber(m_out, d);
        m_out += '"';
    }
    void AppendRect(const CHART_RECT& rc) {
        AppendAttribute("x", rc.x);
        AppendAttribute("y", rc.y);
        // SVG does not allow a negative width or height, so a rectangle turned inside out is
        // written as an empty one.
        AppendAttribute("width", rc.cx < 0 ? 0 : rc.cx);
        AppendAttribute("height", rc.cy < 0 ? 0 : rc.cy);
    }
    // A clip path of the rectangles, and its id; none and an empty id without rectangles.
    std::string AppendClip(const std::vector<CHART_RECT>& clip) {
        if (clip.empty())
            return {};
        // The counter lasts as long as the canvas, so every clip path of one document gets its own
        // id, starting at clip1. Several rectangles in one path act as their union, which lets one
        // draw call cover the parts above and below the band.
        std::string strClip = "clip" + std::to_string(++m_nClips);
        m_out += "<clipPath id=\"" + strClip + "\">\n";
        for (const CHART_RECT& rc : clip) {
            m_out += "<rect";
            AppendRect(rc);
            m_out += "/>\n";
        }
        m_out += "</clipPath>\n";
        return strClip;
    }
    void AppendClipUse(const std::string& strClip) {
        if (!strClip.empty())
            m_out += " clip-path=\"url(#" + strClip + ")\"";
    }
    void AppendStroke(ChartInk ink, double dWidth) {
        m_out += " stroke=\"";
        m_out += Colour(ink);
        m_out += '"';
        AppendAttribute("stroke-width", dWidth);
    }

    std::string Colour(ChartInk ink) const { return ::Colour(ink, m_palette); }

    std::string& m_out;
    SvgPalette m_palette;
    const std::function<std::string(const CMessage&)>& m_fnText;
    int m_nClips = 0;
};

// The length of the UTF-8 sequence at s[i] if it is a valid one of a character XML allows,
// else 0.
std::size_t ValidSequence(std::string_view s, std::size_t i) {
    std::uint32_t cp = 0;
    const std::size_t n = DecodeUtf8(s, i, cp);
    // Of the characters below U+0020, XML 1.0 allows only tab, line feed and carriage return.
    if (n == 1)
        return (cp >= 0x20 || cp == '\t' || cp == '\n' || cp == '\r') ? 1 : 0;
    // U+0080 to U+009F are control characters and are refused along with the two noncharacters. A
    // length of 0 from DecodeUtf8 stays 0 either way.
    const bool bAllowed = cp != 0xFFFE && cp != 0xFFFF && !(cp >= 0x80 && cp <= 0x9F);
    return bAllowed ? n : 0;
}

} // namespace

std::string XmlText(std::string_view strText) {
    std::string s;
    s.reserve(strText.size());
    for (std::size_t i = 0; i < strText.size();) {
        const std::size_t n = ValidSequence(strText, i);
        if (n == 0) {
            s += kReplacementCharacter;
            ++i;
            continue;
        }
        switch (strText[i]) {
        case '&':
            s += "&amp;";
            break;
        case '<':
            s += "&lt;";
            break;
        case '>':
            s += "&gt;";
            break;
        case '"':
            s += "&quot;";
            break;
        case '\'':
            s += "&apos;";
            break;
        case '\r':
            s += "&#13;";
            break;
        default:
            s.append(strText.substr(i, n));
            break;
        }
        i += n;
    }
    return s;
}

std::string ProfileSvg(const CElevationProfile& profile, std::string_view strTitle,
                       const PROFILE_SVG_FRAME& frame) {
    const int cx = std::max(frame.cx, 1);
    const int cy = std::max(frame.cy, 1);
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"";
    const std::string strWidth = std::to_string(cx);
    const std::string strHeight = std::to_string(cy);
    out += " width=\"" + strWidth + "\" height=\"" + strHeight + "\" viewBox=\"0 0 " + strWidth +
           " " + strHeight + "\"";
    out += " font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\" font-size=\"12\">\n";
    out += "<title>" + XmlText(strTitle) + "</title>\n";
    CSvgCanvas canvas(out, frame);
    // Two columns a unit, so that the picture stays smooth when a viewer zooms in.
    const CProfileChart chart(profile, canvas, cx, cy, strTitle, 2.0);
    chart.Draw(canvas);
    out += "</svg>\n";
    return out;
}

std::string SmallProfileSvg(const std::vector<PROFILE_COLUMN>& columns, int cx, int cy) {
    const double dWidth = std::max(cx, 1);
    const double dHeight = std::max(cy, 1);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
    const std::string strWidth = std::to_string(std::max(cx, 1));
    const std::string strHeight = std::to_string(std::max(cy, 1));
    out += " width=\"" + strWidth + "\" height=\"" + strHeight + "\" viewBox=\"0 0 " + strWidth +
           " " + strHeight + "\">";
    if (columns.empty())
        return out + "</svg>";
    double dLow = kLowestElevation;
    double dHigh = kHighestElevation;
    for (const PROFILE_COLUMN& column : columns) {
        dLow = std::min(dLow, column.dMin);
        dHigh = std::max(dHigh, column.dMax);
    }
    // Two units of margin above and below.
    const auto y = [&](double dElevation) {
        return dHeight - 2 - (dElevation - dLow) / std::max(1.0, dHigh - dLow) * (dHeight - 4);
    };
    out += "<rect class=\"band\" x=\"0\" y=\"";
    AppendNumber(out, y(kHighestElevation));
    out += "\" width=\"" + strWidth + "\" height=\"";
    AppendNumber(out, y(kLowestElevation) - y(kHighestElevation));
    out += "\"/>";
    // One path for the bars within the band and one for those that leave it; a bar is at
    // least a unit wide and reaches a unit past its span, so that a level column shows.
    const double dStep = dWidth / static_cast<double>(columns.size());
    const double dBar = std::max(1.0, dStep);
    std::string bars[2];
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const PROFILE_COLUMN& column = columns[i];
        const bool bOutside = column.dMax > kHighestElevation || column.dMin < kLowestElevation;
        std::string& d = bars[bOutside ? 1 : 0];
        d += 'M';
        AppendNumber(d, static_cast<double>(i) * dStep);
        d += ' ';
        AppendNumber(d, y(column.dMax) - 1);
        d += 'h';
        AppendNumber(d, dBar);
        d += 'V';
        AppendNumber(d, y(column.dMin) + 1);
        d += 'h';
        AppendNumber(d, -dBar);
        d += 'z';
    }
    const char* const pszClasses[2] = {"within", "outside"};
    for (int i = 0; i < 2; ++i) {
        if (!bars[i].empty())
            out += std::string("<path class=\"") + pszClasses[i] + "\" d=\"" + bars[i] + "\"/>";
    }
    return out + "</svg>";
}
