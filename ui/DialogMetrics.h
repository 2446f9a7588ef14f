// The form and the dialogs are laid out in dialog units, so that they scale with the
// dialog font: a unit is a quarter of the font's average character width across, an
// eighth of its height down.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class CDialogMetrics {
public:
    explicit CDialogMetrics(const QFont& font);

    int X(int nUnits) const;
    int Y(int nUnits) const;
    QRect Rect(int x, int y, int cx, int cy) const;
    QSize Size(int cx, int cy) const;

    int m_nBaseX; // average width of the 52 letters A-Z and a-z, in pixels
    int m_nBaseY; // the font's height, in pixels
};
