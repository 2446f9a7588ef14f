// The elevation profile in the window: the picture of the core's chart painted with
// QPainter in the palette's colours, its scale fitted to the design, a tooltip with the
// listing line under the pointer, and a click that asks for that line to be chosen in the
// list. From the keyboard the arrow keys move from line to line as the clicks do, and a
// screen reader reads the summary and the line reached.
#pragma once

#include "profile/ElevationProfile.h"
#include "profile/ProfileChart.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

class CProfilePanel : public QWidget {
    Q_OBJECT
public:
    explicit CProfilePanel(QWidget* pParent = nullptr);
    ~CProfilePanel() override;

    void SetProfile(CElevationProfile profile);
    const CElevationProfile& GetProfile() const { return *m_pProfile; }
    // The line chosen in the list, whose span is shaded; -1 for none.
    void SetMarkedLine(int nLine);
    int GetMarkedLine() const { return m_nMarkedLine; }
    // The text of a listing line, for the tooltip.
    std::function<QString(int nLine)> m_fnLineText;

    // The listing line under a point of the panel, or -1.
    int LineAt(const QPoint& pt);
    // The picture as the panel shows it, at the screen's pixel ratio.
    QImage RenderImage();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The one red of the window; the track is drawn in it where it leaves the band.
    static QColor OutsideColour();

signals:
    void lineClicked(int nLine);

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    const CProfileChart& Chart();
    void Paint(QPainter& painter);
    // The accessible name and description: the panel, the line chosen and the summary.
    void UpdateAccessibleText();

    std::unique_ptr<CElevationProfile> m_pProfile;
    std::unique_ptr<CProfileChart> m_pChart; // laid out for the current size and font
    int m_nMarkedLine = -1;
};

// A canvas that paints the chart's inks in the palette of widget, as the panel does, for
// other pictures of the same chart.
std::unique_ptr<CProfileCanvas> MakeProfilePainterCanvas(QPainter& painter, const QWidget& widget);
