// Dialog templates are laid out in dialog units: a quarter of the dialog font's average
// character width across, an eighth of its height down.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font) {
        const QFontMetrics fm(font);
        const int nWidth = fm.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        m_nBaseX = (nWidth / 26 + 1) / 2;
        m_nBaseY = fm.height();
    }
    int X(int nUnits) const { return (nUnits * m_nBaseX + 2) / 4; }
    int Y(int nUnits) const { return (nUnits * m_nBaseY + 4) / 8; }
    QRect Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }

private:
    int m_nBaseX;
    int m_nBaseY;
};
